#include "predicates/check_geometry.h"
#include "board/square_lift.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

using board_geometry::OnOneDiagonalOrSame;

// The White slider mask that moves along the line through a and b.
TFigureCode SliderMaskOfLine(int a, int b) {
  return OnOneDiagonalOrSame(a, b) ? WHITE_BISHOP_OR_QUEEN : WHITE_ROOK_OR_QUEEN;
}

// a != b, on one line, every square strictly between empty.
bool IsClearLine(const TChessboard* board, int a, int b) {
  return a != b && AreAligned(a, b) && IsWalkClear(board, a, b);
}

// Square of the first man beyond `square` on the line from `toward` through
// it (away from `toward`), -1 when the edge comes first.
int FirstManBeyond(const TChessboard* board, int square, int toward) {
  return FirstManOnRay(board, FileOf(square), RankOf(square), Sign(FileOf(square) - FileOf(toward)),
                       Sign(RankOf(square) - RankOf(toward)));
}

// The first man beyond `square`, seen from the king, is a White slider of
// the line's kind.
bool HasSliderBehind(const TChessboard* board, int square, int king) {
  const int s = FirstManBeyond(board, square, king);
  if (s < 0) return false;
  const TFigureCode mask = SliderMaskOfLine(square, king);
  return (board->m_ucSquares[s] & mask) == mask;
}

// target lies on the line through a and b (either side).
bool IsOnLineThrough(int target, int a, int b) {
  if (target == a || target == b) return true;
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  const int tf = FileOf(target) - FileOf(a), tr = RankOf(target) - RankOf(a);
  return df * tr - dr * tf == 0;
}

// The man leaving `from` for `to` uncovers a White slider on `from`'s line
// to the Black king.
bool DiscoversCheck(const TChessboard* board, int from, int to) {
  const int king = board->BlackKingSquare();
  if (!IsClearLine(board, from, king) || IsOnLineThrough(to, from, king)) return false;
  return HasSliderBehind(board, from, king);
}

bool IsPawnAttackOnKing(const TChessboard* board, int to) {
  return RankOf(to) + 1 == board->m_cBlackKingRank && Abs(FileOf(to) - board->m_cBlackKingFile) == 1;
}

// A figure of the kind standing on `to` attacks the king.
bool FigureChecksFrom(const TChessboard* board, std::uint8_t kind, int to) {
  const int king = board->BlackKingSquare();
  if (kind == KIND_KNIGHT) return IsKnightJump(to, king);
  if (!IsClearLine(board, to, king)) return false;
  return OnOneDiagonalOrSame(to, king) ? (kind & KIND_BISHOP) != 0 : (kind & KIND_ROOK) != 0;
}

bool CastlingGivesCheck(const TChessboard* board, int from, int to) {
  const int king = board->BlackKingSquare();
  const int rook = (from + to) / 2;
  if (board->m_cBlackKingRank == 0) {
    // The rook looks along the first rank. The White king has left its
    // square and stands on `to`, which may lie between rook and king.
    if (IsSquareBetween(to, rook, king)) return false;
    const int step = Sign(FileOf(king) - FileOf(rook));
    for (int s = rook + step; s != king; s += step)
      if (s != from && board->m_ucSquares[s] != EMPTY) return false;
    return true;
  }
  return FileOf(rook) == board->m_cBlackKingFile && IsWalkClear(board, rook, king);
}

}  // namespace

bool DoesFigureCheckBlackKingOnLine(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  return IsClearLine(board, square, king) && HasSliderBehind(board, square, king);
}

bool IsOneManBetweenSliderAndBlackKing(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  const TFigureCode slider = board->m_ucSquares[square];
  if (!IsWhite(slider) || !AreAligned(square, king) || square == king) return false;
  const bool diagonal = OnOneDiagonalOrSame(square, king);
  const TFigureCode lineKind = diagonal ? KIND_BISHOP : KIND_ROOK;
  if (KindOf(slider) != KIND_QUEEN && KindOf(slider) != lineKind) return false;
  const int sf = Sign(FileOf(king) - FileOf(square)), sr = Sign(RankOf(king) - RankOf(square));
  int between = -1;
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; SquareAt(f, r) != king; f += sf, r += sr) {
    if (board->m_ucSquares[SquareAt(f, r)] == EMPTY) continue;
    if (between >= 0) return false;
    between = SquareAt(f, r);
  }
  if (between < 0) return false;
  const TFigureCode man = board->m_ucSquares[between];
  const TFigureCode blackMask = diagonal ? BLACK_BISHOP_OR_QUEEN : BLACK_ROOK_OR_QUEEN;
  return (man & blackMask) != blackMask;
}

bool ClassifyWhiteMoveNearBlackKing(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int king = board->BlackKingSquare();
  switch (board->m_ucSquares[from]) {
    case WHITE_KING:
      if (Abs(FileOf(to) - FileOf(from)) == 2) return CastlingGivesCheck(board, from, to);
      return DiscoversCheck(board, from, to);
    case WHITE_PAWN:
      if (RankOf(to) == 7) return DoesWhitePromotionGiveCheck(board, move);
      if (IsPawnAttackOnKing(board, to)) return true;
      if (FileOf(to) != FileOf(from) && board->m_ucSquares[to] == EMPTY)
        return DoesWhiteEnPassantGiveCheck(board, move);
      return DiscoversCheck(board, from, to);
    case WHITE_BISHOP:
      if (IsClearLine(board, to, king) && OnOneDiagonalOrSame(to, king)) return true;
      return DiscoversCheck(board, from, to);
    case WHITE_ROOK:
      if (IsClearLine(board, to, king) && !OnOneDiagonalOrSame(to, king)) return true;
      return DiscoversCheck(board, from, to);
    case WHITE_QUEEN:
      return IsClearLine(board, to, king);
    case WHITE_KNIGHT:
      if (IsKnightJump(to, king)) return true;
      return DiscoversCheck(board, from, to);
    default:
      return false;
  }
}

bool DoesWhiteEnPassantGiveCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int captured = SquareAt(FileOf(to), RankOf(from));
  const int king = board->BlackKingSquare();
  // Step 1: the pawn itself attacks the king from its new square.
  if (IsPawnAttackOnKing(board, to)) return true;
  // Step 2: both squares emptied for the test (only squares are read).
  TSquareLift pawn(board, from);
  TSquareLift taken(board, captured);
  // Step 3: the pawn leaving its square uncovers a White slider.
  if (IsClearLine(board, from, king) && !IsOnLineThrough(to, from, king) && HasSliderBehind(board, from, king))
    return true;
  // Step 4: the taken pawn leaving its square (on the king's rank or a diagonal) uncovers a White slider.
  if ((RankOf(captured) == RankOf(king) || OnOneDiagonalOrSame(captured, king)) && IsClearLine(board, captured, king) &&
      HasSliderBehind(board, captured, king))
    return true;
  // Step 5: no check.
  return false;
}

std::uint8_t FindEnPassantDiscoveredCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int captured = SquareAt(FileOf(to), RankOf(from));
  const int king = board->BlackKingSquare();
  // Step 1: a bishop or queen behind the taken pawn on a diagonal to the king.
  if (OnOneDiagonalOrSame(captured, king) && IsClearLine(board, captured, king)) {
    const int s = FirstManBeyond(board, captured, king);
    if (s >= 0 && (board->m_ucSquares[s] & WHITE_BISHOP_OR_QUEEN) == WHITE_BISHOP_OR_QUEEN)
      return static_cast<std::uint8_t>(s);
  }
  // Step 2: a rook or queen behind the taken pawn on the king's rank, with the taking pawn lifted.
  if (RankOf(from) == RankOf(king)) {
    TSquareLift pawn(board, from);
    if (IsClearLine(board, captured, king)) {
      const int s = FirstManBeyond(board, captured, king);
      if (s >= 0 && (board->m_ucSquares[s] & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN)
        return static_cast<std::uint8_t>(s);
    }
  }
  // Step 3: a rook or queen behind the taking pawn on the king's file or rank, with the taken pawn lifted.
  if (FileOf(from) == FileOf(king) || RankOf(from) == RankOf(king)) {
    TSquareLift taken(board, captured);
    if (IsClearLine(board, from, king)) {
      const int s = FirstManBeyond(board, from, king);
      if (s >= 0 && (board->m_ucSquares[s] & WHITE_ROOK_OR_QUEEN) == WHITE_ROOK_OR_QUEEN)
        return static_cast<std::uint8_t>(s);
    }
  }
  // Step 4: a bishop or queen behind the taking pawn on a diagonal the pawn leaves.
  if (OnOneDiagonalOrSame(from, king) && !OnOneDiagonalOrSame(to, king) && IsClearLine(board, from, king)) {
    const int s = FirstManBeyond(board, from, king);
    if (s >= 0 && (board->m_ucSquares[s] & WHITE_BISHOP_OR_QUEEN) == WHITE_BISHOP_OR_QUEEN)
      return static_cast<std::uint8_t>(s);
  }
  // Step 5: no line opens onto the king.
  return NO_SQUARE;
}

bool DoesWhitePromotionGiveCheck(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  {
    TSquareLift pawn(board, from);
    if (FigureChecksFrom(board, move.PromotionKind(), to)) return true;
  }
  return DiscoversCheck(board, from, to);
}

bool IsMoveOnLineWithBlackKing(TChessboard* board, TMove move) {
  return FindEnPassantDiscoveredCheck(board, move) != NO_SQUARE;
}
