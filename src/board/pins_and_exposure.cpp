#include "board/pins_and_exposure.h"

#include "board/board_geometry.h"
#include "board/square_attacks.h"

using board_geometry::Abs;
using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::RayEndsOnSlider;
using board_geometry::Sign;

namespace {

using board_geometry::IsEdgeSquare;

// Both squares on one edge file or one edge rank.
using board_geometry::OnOneEdgeLine;

// Shared body of the two pin tests: the square s on a line of the king k,
// the opposing sliders named by their counts and masks.
bool IsPinnedToKing(const TChessboard* board, int s, int k, int lineSliders, int diagonalSliders, TFigureCode lineMask,
                    TFigureCode diagonalMask) {
  if (s == k || !IsWalkClear(board, s, k)) return false;
  const int fileStep = Sign(FileOf(s) - FileOf(k));
  const int rankStep = Sign(RankOf(s) - RankOf(k));
  const bool line = fileStep == 0 || rankStep == 0;
  if (line ? lineSliders == 0 : diagonalSliders == 0) return false;
  return RayEndsOnSlider(board, FileOf(s), RankOf(s), fileStep, rankStep, line ? lineMask : diagonalMask);
}

// The arithmetic part of the pin rule: false when the move from s to t
// certainly keeps the man's king safe, true when the pin scan must decide.
bool PinScanNeeded(int s, int t, int k, bool kingOnEdge) {
  if (!AreAligned(s, k)) return false;
  const int fs = FileOf(s), rs = RankOf(s);
  if ((fs - FileOf(t)) * (rs - RankOf(k)) == (rs - RankOf(t)) * (fs - FileOf(k))) return false;
  // A line from the king through an edge square leaves the board there
  // unless it runs along that edge.
  if (IsEdgeSquare(s) && !(kingOnEdge && OnOneEdgeLine(s, k))) return false;
  return true;
}

bool IsWhiteKingOnEdge(const TChessboard* board) {
  return board->m_cWhiteKingFile == 0 || board->m_cWhiteKingFile == 7 || board->m_cWhiteKingRank == 0 ||
         board->m_cWhiteKingRank == 7;
}

}  // namespace

bool IsPinnedToBlackKing(const TChessboard* board, int file, int rank) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return IsPinnedToKing(board, SquareAt(file, rank), board->BlackKingSquare(), c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS],
                        c[FC_WHITE_QUEENS] + c[FC_WHITE_BISHOPS], WHITE_ROOK_OR_QUEEN, WHITE_BISHOP_OR_QUEEN);
}

bool IsPinnedToWhiteKing(const TChessboard* board, int file, int rank) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return IsPinnedToKing(board, SquareAt(file, rank), board->WhiteKingSquare(), c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS],
                        c[FC_BLACK_QUEENS] + c[FC_BLACK_BISHOPS], BLACK_ROOK_OR_QUEEN, BLACK_BISHOP_OR_QUEEN);
}

bool PinRuleAllowsWhiteMove(const TChessboard* board, int fromSquare, int toSquare) {
  if (!PinScanNeeded(fromSquare, toSquare, board->WhiteKingSquare(), IsWhiteKingOnEdge(board))) return true;
  return !IsPinnedToWhiteKing(board, FileOf(fromSquare), RankOf(fromSquare));
}

bool PinRuleAllowsBlackMove(const TChessboard* board, int fromSquare, int toSquare) {
  if (!PinScanNeeded(fromSquare, toSquare, board->BlackKingSquare(), board->EdgeDistanceOfBlackKing() == 0))
    return true;
  return !IsPinnedToBlackKing(board, FileOf(fromSquare), RankOf(fromSquare));
}

bool IsSquareCoveredByWhitePawn(const TChessboard* board, int file, int rank) {
  if (rank <= 1 || board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  const int t = SquareAt(file, rank);
  if (file > 0 && board->m_ucSquares[t - 9] == WHITE_PAWN && PinRuleAllowsWhiteMove(board, t - 9, t)) return true;
  if (file < 7 && board->m_ucSquares[t - 7] == WHITE_PAWN) return PinRuleAllowsWhiteMove(board, t - 7, t);
  return false;
}

bool IsBlackFigureFrozenByPin(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const int k = board->BlackKingSquare();
  if (s == k || !AreAligned(s, k)) return false;
  const TFigureCode code = board->m_ucSquares[s];
  const int fileStep = Sign(file - FileOf(k));
  const int rankStep = Sign(rank - RankOf(k));
  TFigureCode pinnerMask;
  if (fileStep == 0) {
    if (code & KIND_ROOK) return false;
    if (code == BLACK_PAWN && rank > 0 && board->m_ucSquares[s - 8] == EMPTY) return false;
    pinnerMask = WHITE_ROOK_OR_QUEEN;
  } else if (rankStep == 0) {
    if (code & KIND_ROOK) return false;
    pinnerMask = WHITE_ROOK_OR_QUEEN;
  } else {
    if (code & KIND_BISHOP) return false;
    pinnerMask = WHITE_BISHOP_OR_QUEEN;
  }
  if (!IsWalkClear(board, k, s)) return false;
  const int pinner = FirstManOnRay(board, file, rank, fileStep, rankStep);
  if (pinner < 0 || (board->m_ucSquares[pinner] & pinnerMask) != pinnerMask) return false;
  // A pawn that can take its pinner still moves along the pin line.
  if (KindOf(code) == KIND_PAWN && rankStep == -1 && fileStep != 0 && pinner == s - 8 + fileStep) return false;
  return true;
}

bool DoesWhiteMoveExposeKing(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const int captured = to - 8;
  const int k = board->WhiteKingSquare();
  // Step 1: the capturing pawn must not be pinned off its move
  if (!PinRuleAllowsWhiteMove(board, from, to)) return true;
  // Step 2: the captured pawn leaves a diagonal through the king
  const int fx = FileOf(captured), rx = RankOf(captured);
  if (Abs(fx - FileOf(k)) == Abs(rx - RankOf(k))) {
    return IsWalkClear(board, captured, k) &&
           HasBlackBishopOrQueenOnRay(board, fx, rx, Sign(fx - FileOf(k)), Sign(rx - RankOf(k)));
  }
  // Step 3: both pawns leave the king's rank at once.
  if (RankOf(k) != rx) return false;
  const TFigureCode saved = board->m_ucSquares[from];
  board->m_ucSquares[from] = EMPTY;
  const bool exposed =
      IsWalkClear(board, captured, k) && HasBlackRookOrQueenOnRay(board, fx, rx, Sign(fx - FileOf(k)), 0);
  board->m_ucSquares[from] = saved;
  return exposed;
}

bool DoesBlackMoveExposeKing(TChessboard* board, TMove move) {
  const int from = move.m_ucFrom;
  const int to = move.m_ucTo;
  const int captured = to + 8;
  const int k = board->BlackKingSquare();
  if (!PinRuleAllowsBlackMove(board, from, to)) return true;
  const int fx = FileOf(captured), rx = RankOf(captured);
  if (Abs(fx - FileOf(k)) == Abs(rx - RankOf(k))) {
    return IsWalkClear(board, captured, k) &&
           RayEndsOnSlider(board, fx, rx, Sign(fx - FileOf(k)), Sign(rx - RankOf(k)), WHITE_BISHOP_OR_QUEEN);
  }
  if (RankOf(k) != rx) return false;
  // The capturing pawn may be a capture-only pawn: put back what stood there.
  const TFigureCode saved = board->m_ucSquares[from];
  board->m_ucSquares[from] = EMPTY;
  const bool exposed =
      IsWalkClear(board, captured, k) && RayEndsOnSlider(board, fx, rx, Sign(fx - FileOf(k)), 0, WHITE_ROOK_OR_QUEEN);
  board->m_ucSquares[from] = saved;
  return exposed;
}

bool DoesBlackEnPassantDiscoverCheck(TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const int t = board->m_LastMove.m_ucTo;
  const int landing = t - 8;
  const int k = board->WhiteKingSquare();
  const int kf = FileOf(k), kr = RankOf(k);
  std::uint8_t* squares = board->m_ucSquares;

  // Step 1: both pawns leave the White king's rank at once
  if (kr == rank) {
    const TFigureCode savedS = squares[s], savedT = squares[t];
    squares[s] = squares[t] = EMPTY;
    const int farther = Abs(FileOf(s) - kf) > Abs(FileOf(t) - kf) ? s : t;
    const bool check = IsWalkClear(board, k, s) && RayEndsOnSlider(board, FileOf(farther), rank,
                                                                   Sign(FileOf(farther) - kf), 0, BLACK_ROOK_OR_QUEEN);
    squares[s] = savedS;
    squares[t] = savedT;
    if (check) return true;
  } else if (kf == file) {
    // Step 2: the capturing pawn leaves the White king's file
    if (IsWalkClear(board, k, s) && RayEndsOnSlider(board, file, rank, 0, Sign(rank - kr), BLACK_ROOK_OR_QUEEN))
      return true;
  } else if (Abs(file - kf) == Abs(rank - kr)) {
    // Step 3: the pawn landing on L may close the diagonal again.
    const TFigureCode savedL = squares[landing];
    squares[landing] = BLACK_PAWN;
    const bool check = IsWalkClear(board, k, s) &&
                       RayEndsOnSlider(board, file, rank, Sign(file - kf), Sign(rank - kr), BLACK_BISHOP_OR_QUEEN);
    squares[landing] = savedL;
    if (check) return true;
  }
  // Step 4: the captured pawn leaves a diagonal through the White king
  const int ft = FileOf(t), rt = RankOf(t);
  if (t != k && Abs(ft - kf) == Abs(rt - kr)) {
    if (IsWalkClear(board, k, t) && RayEndsOnSlider(board, ft, rt, Sign(ft - kf), Sign(rt - kr), BLACK_BISHOP_OR_QUEEN))
      return true;
  }
  return false;
}
