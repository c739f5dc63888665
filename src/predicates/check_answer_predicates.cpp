#include "predicates/check_answer_predicates.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/check_geometry.h"
#include "predicates/white_check_availability.h"

namespace {

using board_geometry::Sign;

// A White man other than the king can legally move onto the empty square.
bool CanWhiteMoveOnto(const TChessboard* board, int square) {
  std::uint8_t pairs[2 * INTERPOSER_CAPACITY];
  const int f = FileOf(square), r = RankOf(square);
  const std::uint8_t n = ListWhiteInterposers(board, f, r, pairs);
  for (int i = 0; i < n; ++i)
    if (PinRuleAllowsWhiteMove(board, SquareAt(pairs[2 * i], pairs[2 * i + 1]), SquareAt(f, r))) return true;
  return false;
}

// A White man onto some square strictly between the king and the checker,
// from the king outwards.
bool CanWhiteInterpose(const TChessboard* board, int king, int checker) {
  const int step = 8 * Sign(RankOf(checker) - RankOf(king)) + Sign(FileOf(checker) - FileOf(king));
  for (int s = king + step; s != checker; s += step)
    if (CanWhiteMoveOnto(board, s)) return true;
  return false;
}

// The checking pawn has just made its double step: a White pawn beside it
// takes it en passant unless that exposes the White king. (A double step
// cannot uncover a check that en passant would block.) The capture's
// legality is asked exactly: a check judged unanswerable here ends the
// node as lost for White.
bool CanAnswerByEnPassant(TChessboard* board, int checker) {
  const TMove last = board->m_LastMove;
  if (board->m_ucSquares[checker] != BLACK_PAWN || RankOf(checker) != 4 || last.m_ucTo != checker ||
      last.m_ucFrom != checker + 16)
    return false;
  const int pawn = checker, target = checker + 8;
  for (const int side : {-1, 1}) {
    const int f = FileOf(pawn) + side;
    if (f < 0 || f > 7 || board->m_ucSquares[pawn + side] != WHITE_PAWN) continue;
    if (!DoesWhiteMoveExposeKing(board, MakeMove(pawn + side, target))) return true;
  }
  return false;
}

// White has no queen and no rook and one minor piece, no queen and one
// rook, or one queen: the man on the square is the last of its sort.
bool IsLastOfItsSort(const TChessboard* board, TFigureCode man) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  switch (man) {
    case WHITE_BISHOP:
    case WHITE_KNIGHT:
      return c[FC_WHITE_QUEENS] == 0 && c[FC_WHITE_ROOKS] == 0 && c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] == 1;
    case WHITE_ROOK:
      return c[FC_WHITE_QUEENS] == 0 && c[FC_WHITE_ROOKS] == 1;
    case WHITE_QUEEN:
      return c[FC_WHITE_QUEENS] == 1;
    default:
      return false;
  }
}

bool GivesCheck(TChessboard* board, int from, int to, int promotion) {
  return ClassifyWhiteMoveNearBlackKing(board, MakeMove(from, to, promotion));
}

// Not in check, or in check from the square itself: a capture there that
// gives check.
bool HasCheckingCapture(TChessboard* board, int square) {
  const int f = FileOf(square), r = RankOf(square);
  TAttackerList list;
  const std::uint8_t n = IsSquareAttackedByBlack(board, f, r) ? ListUnpinnedWhiteAttackers(board, f, r, list)
                                                              : ListUnpinnedWhiteAttackersWithKing(board, f, r, list);
  for (int i = 0; i < n; ++i) {
    const int a = list[i] & ATTACKER_SQUARE_MASK;
    if (board->m_ucSquares[a] == WHITE_PAWN && r == 7) {
      if (GivesCheck(board, a, square, KIND_QUEEN) || GivesCheck(board, a, square, KIND_KNIGHT)) return true;
    } else if (GivesCheck(board, a, square, 0)) {
      return true;
    }
  }
  return false;
}

// In double check: the king's step to the square uncovers a check on the
// Black king by the piece behind it.
bool HasDiscoveringKingStep(TChessboard* board, int square) {
  const int wk = board->WhiteKingSquare(), bk = board->BlackKingSquare();
  if (KingDistance(wk, square) != 1) return false;
  board->m_ucSquares[wk] = EMPTY;
  const bool covered = IsSquareAttackedByBlack(board, FileOf(square), RankOf(square));
  board->m_ucSquares[wk] = WHITE_KING;
  if (covered) return false;
  const std::uint8_t kind = board_geometry::LineKind(wk, bk);
  if (kind == 0 || !board_geometry::IsAlignedWalkClear(board, wk, bk)) return false;
  const int behind = board_geometry::FirstManAlong(board, wk, board_geometry::LineFromTo(bk, wk));
  if (behind < 0) return false;
  const TFigureCode piece = board->m_ucSquares[behind];
  if (kind == KIND_ROOK) {
    if ((piece & (WHITE | KIND_ROOK)) != (WHITE | KIND_ROOK)) return false;
    const bool kingsOnFile = FileOf(wk) == FileOf(bk);
    return kingsOnFile ? FileOf(square) != FileOf(wk) : RankOf(square) != RankOf(wk);
  }
  if ((piece & (WHITE | KIND_BISHOP)) != (WHITE | KIND_BISHOP)) return false;
  if (FileOf(square) == FileOf(wk) || RankOf(square) == RankOf(wk)) return true;
  return board_geometry::LineKind(square, bk) != KIND_BISHOP;
}

}  // namespace

bool CanWhiteMeetCheck(TChessboard* board) {
  if (WhiteKingHasFlightSquare(board)) return true;
  const int checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_DOUBLE || checker < 0) return false;
  const int king = board->WhiteKingSquare();
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::uint64_t n = 0;
  ListWhiteAttackers(board, FileOf(checker), RankOf(checker), pairs, &n);
  for (std::uint64_t i = 0; i < n; ++i)
    if (PinRuleAllowsWhiteMove(board, SquareAt(pairs[2 * i], pairs[2 * i + 1]), checker)) return true;
  const bool diagonal = board_geometry::LineKind(checker, king) == KIND_BISHOP;
  const bool straight = board_geometry::LineKind(checker, king) == KIND_ROOK && KingDistance(checker, king) >= 2;
  if ((diagonal || straight) && CanWhiteInterpose(board, king, checker)) return true;
  return CanAnswerByEnPassant(board, checker);
}

std::uint8_t CountWhiteKingFlightSquares(TChessboard* board) {
  const int king = board->WhiteKingSquare();
  board->m_ucSquares[king] = EMPTY;
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(king) + df, r = RankOf(king) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsWhite(board->m_ucSquares[SquareAt(f, r)])) continue;
      if (!IsSquareAttackedByBlack(board, f, r)) ++n;
    }
  board->m_ucSquares[king] = WHITE_KING;
  return static_cast<std::uint8_t>(n);
}

std::uint8_t FindWhiteAnswerToCheck(const TChessboard* board) {
  int checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_DOUBLE) checker = board->m_LastMove.m_ucTo;
  if (checker < 0) return NO_SQUARE;
  const TFigureCode attacker = board->m_ucSquares[checker];
  if ((attacker & (KIND_BISHOP | KIND_ROOK)) == 0) return NO_SQUARE;
  const int king = board->WhiteKingSquare();
  const int q = board_geometry::FirstManOnRay(board, FileOf(king), RankOf(king), Sign(FileOf(king) - FileOf(checker)),
                                              Sign(RankOf(king) - RankOf(checker)));
  if (q < 0) return NO_SQUARE;
  const TFigureCode man = board->m_ucSquares[q];
  if ((man & 0x5C) <= WHITE) return NO_SQUARE;
  const int vq = FigureValueByType[KindOf(man)], vc = FigureValueByType[KindOf(attacker)];
  if (vq > vc || (vq == vc && IsLastOfItsSort(board, man))) return static_cast<std::uint8_t>(q);
  return IsSquareAttackedByWhite(board, FileOf(q), RankOf(q)) ? NO_SQUARE : static_cast<std::uint8_t>(q);
}

bool CanWhiteBlockCheck(const TChessboard* board) {
  const int checker = board->m_cWhiteKingChecker;
  const int king = board->WhiteKingSquare();
  // A checker on no line with the king (a knight or pawn) cannot be blocked.
  if (checker < 0 || checker == CHECKER_DOUBLE || KingDistance(checker, king) <= 1 ||
      !board_geometry::AreAligned(checker, king))
    return false;
  return CanWhiteInterpose(board, king, checker);
}

bool TestBlackDefenceOfPawnSquare(TChessboard* board, int square, int /*unused*/) {
  const int checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_NONE || checker == square) return HasCheckingCapture(board, square);
  if (checker == CHECKER_DOUBLE) return HasDiscoveringKingStep(board, square);
  return false;
}
