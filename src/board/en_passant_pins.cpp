/*
 * Tests whether an en-passant capture uncovers an enemy slider on the capturing side's king. Both
 * entry points derive the captured pawn's square from the move's target file and their own pawn
 * rank, then hand it with the king's square and the enemy slider masks to one shared test. It runs
 * on the position before the capture, so the departing pawns are skipped over, not removed.
 */
#include "board/en_passant_pins.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// The captured pawn on `captured`, the capturer on `capturer`, the king of
// the capturing side on `king`; diagonalMask and lineMask the enemy sliders.
bool IsBlockedByPin(const TChessboard* board, int captured, int capturer, int king, int pawnRank,
                    TFigureCode diagonalMask, TFigureCode lineMask) {
  const int df = FileOf(captured) - FileOf(king), dr = RankOf(captured) - RankOf(king);
  // A diagonal shared with the king settles the answer: the two squares then differ in rank, so
  // the rank test cannot apply.
  if (df != 0 && Abs(df) == Abs(dr)) {
    if (!board_geometry::IsWalkClear(board, captured, king)) return false;
    return board_geometry::RayEndsOnSlider(board, FileOf(captured), RankOf(captured), Sign(df), Sign(dr), diagonalMask);
  }
  if (RankOf(king) != pawnRank) return false;
  // Along the rank with the capturing pawn gone too.
  const int step = Sign(df);
  for (int s = king + step; s != captured; s += step)
    if (s != capturer && board->m_ucSquares[s] != EMPTY) return false;
  for (int f = FileOf(captured) + step; f >= 0 && f <= 7; f += step) {
    const int s = SquareAt(f, pawnRank);
    if (s == capturer || board->m_ucSquares[s] == EMPTY) continue;
    return (board->m_ucSquares[s] & lineMask) == lineMask;
  }
  return false;
}

}  // namespace

bool IsWhiteEnPassantBlockedByPin(const TChessboard* board, TMove move) {
  constexpr int pawnRank = 4;
  return IsBlockedByPin(board, SquareAt(FileOf(move.m_ucTo), pawnRank), move.m_ucFrom, board->WhiteKingSquare(),
                        pawnRank, BLACK_BISHOP_OR_QUEEN, BLACK_ROOK_OR_QUEEN);
}

bool IsBlackEnPassantBlockedByPin(const TChessboard* board, TMove move) {
  constexpr int pawnRank = 3;
  return IsBlockedByPin(board, SquareAt(FileOf(move.m_ucTo), pawnRank), move.m_ucFrom, board->BlackKingSquare(),
                        pawnRank, WHITE_BISHOP_OR_QUEEN, WHITE_ROOK_OR_QUEEN);
}
