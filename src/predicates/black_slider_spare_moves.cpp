/*
 * Answers whether a Black slider has a second step in hand. The move-twice tests find a first
 * legal step and hand it to HasFollowStep, which the follow-step functions call directly with a
 * step their caller has chosen. The rook, bishop and queen forms differ only in the TDirections
 * value. Nothing is moved: the slider stays on its own square of the board throughout.
 */
#include "predicates/black_slider_spare_moves.h"

#include "predicates/move_evaluator_tests.h"

namespace {

enum class TDirections { Orthogonal, Diagonal, All };

bool InSet(TDirections set, int df, int dr) {
  if (df == 0 && dr == 0) return false;
  const bool diagonal = df != 0 && dr != 0;
  return set == TDirections::All || (set == TDirections::Diagonal) == diagonal;
}

bool IsFreeForBlack(const TChessboard* board, int f, int r) {
  return OnBoard(f, r) && !IsBlack(board->m_ucSquares[SquareAt(f, r)]);
}

bool IsLegalStep(const TChessboard* board, int f, int r, int df, int dr) {
  return IsFreeForBlack(board, f + df, r + dr) && DirectionPinAllows(board, SquareAt(f, r), df, dr);
}

// The first step to (f1, r1) is taken as given and not tested for legality here.
bool HasFollowStep(const TChessboard* board, int f, int r, int f1, int r1, TDirections set) {
  const int df1 = f1 - f, dr1 = r1 - r;
  // Step 1: another first step.
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if (InSet(set, df, dr) && !(df == df1 && dr == dr1) && IsLegalStep(board, f, r, df, dr)) return true;
  // Step 2: a step on from S1, not straight back.
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (!InSet(set, df, dr) || (df == -df1 && dr == -dr1)) continue;
      if (!IsFreeForBlack(board, f1 + df, r1 + dr)) continue;
      // The pin concerns the square the slider really stands on, so the offset is measured from X
      // and not from S1: steps (1, 0) and (0, 1) are asked as (1, 1).
      if (DirectionPinAllows(board, SquareAt(f, r), f1 + df - f, r1 + dr - r)) return true;
    }
  return false;
}

// Trying the first legal step is enough. If a second one exists, HasFollowStep returns true on
// finding it, so a false answer means this was the only first step and it leads nowhere.
bool CanMoveTwice(const TChessboard* board, int f, int r, TDirections set) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if (InSet(set, df, dr) && IsLegalStep(board, f, r, df, dr))
        return HasFollowStep(board, f, r, f + df, r + dr, set);
  return false;
}

}  // namespace

bool CanBlackRookMoveTwice(const TChessboard* board, int file, int rank) {
  return CanMoveTwice(board, file, rank, TDirections::Orthogonal);
}
bool CanBlackBishopMoveTwice(const TChessboard* board, int file, int rank) {
  return CanMoveTwice(board, file, rank, TDirections::Diagonal);
}
bool CanBlackQueenMoveTwice(const TChessboard* board, int file, int rank) {
  return CanMoveTwice(board, file, rank, TDirections::All);
}
bool HasOrthogonalFollowStep(const TChessboard* board, int file, int rank, int file1, int rank1) {
  return HasFollowStep(board, file, rank, file1, rank1, TDirections::Orthogonal);
}
bool HasDiagonalFollowStep(const TChessboard* board, int file, int rank, int file1, int rank1) {
  return HasFollowStep(board, file, rank, file1, rank1, TDirections::Diagonal);
}
bool HasAnyFollowStep(const TChessboard* board, int file, int rank, int file1, int rank1) {
  return HasFollowStep(board, file, rank, file1, rank1, TDirections::All);
}
