#include "predicates/black_figure_mobility.h"

#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace {

// The step onto t (on the board, no Black man there) keeps the Black king
// covered: the pin rule, with its cheap cases (no line to the king, an edge
// square whose line leaves the board behind the man) before the pin scan.
bool IsStepPinFree(const TChessboard* board, int square, int target) {
  return PinRuleAllowsBlackMove(board, square, target);
}

template <int N>
bool HasPinFreeStep(const TChessboard* board, int file, int rank, const TStep (&steps)[N]) {
  const int s = SquareAt(file, rank);
  for (const TStep& step : steps) {
    const int f = file + step.df, r = rank + step.dr;
    if (!OnBoard(f, r)) continue;
    const int t = SquareAt(f, r);
    if (IsBlack(board->m_ucSquares[t])) continue;
    if (IsStepPinFree(board, s, t)) return true;
  }
  return false;
}

}  // namespace

bool CanBlackRookMove(const TChessboard* board, int file, int rank) {
  return HasPinFreeStep(board, file, rank, LINE_STEPS);
}

bool CanBlackBishopMove(const TChessboard* board, int file, int rank) {
  return HasPinFreeStep(board, file, rank, DIAGONAL_STEPS);
}

bool CanBlackKnightMove(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const int cls = KnightMoveClassBySquare[s];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int t = s + KnightMoveOffsetsByClass[cls][i];
    if (IsBlack(board->m_ucSquares[t])) continue;
    if (IsStepPinFree(board, s, t)) return true;
  }
  return false;
}
