/*
 * Tests the squares around a Black figure for a way off its line of travel, with a separate rule
 * for bishop, rook and queen; it only reads the board.
 */
#include "predicates/blocked_figure_side_step.h"

namespace {

bool IsOpen(const TChessboard* b, int f, int r) { return OnBoard(f, r) && !IsBlack(b->m_ucSquares[SquareAt(f, r)]); }

}  // namespace

bool CanBlockedFigureSideStep(const TChessboard* board, int homeSquare, int square, TFigureCode code, int fileStep,
                              int rankStep) {
  const int f = FileOf(square), r = RankOf(square);
  switch (code) {
    case BLACK_BISHOP:
      // Negating one component turns the way by a right angle: for (1, 1) the squares are (f - 1,
      // r + 1) and (f + 1, r - 1).
      return IsOpen(board, f - fileStep, r + rankStep) || IsOpen(board, f + fileStep, r - rankStep);
    case BLACK_ROOK:
      // Across a file the neighbours left and right, across a rank those below and above.
      if (fileStep == 0) return IsOpen(board, f - 1, r) || IsOpen(board, f + 1, r);
      return IsOpen(board, f, r - 1) || IsOpen(board, f, r + 1);
    case BLACK_QUEEN:
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          if ((df == 0 && dr == 0) || !OnBoard(f + df, r + dr)) continue;
          const int n = SquareAt(f + df, r + dr);
          if (!IsBlack(board->m_ucSquares[n])) {
            // With home d8 and the queen on d7, the squares c6, d6 and e6 are two king steps from
            // home and count, while c7 and c8 do not.
            if (KingDistance(n, homeSquare) > 1) return true;
          } else if (IsOpen(board, f + 2 * df, r + 2 * dr)) {
            return true;
          }
        }
      return false;
    default:
      return false;
  }
}
