#include "heuristics/choice/sealed_bishop_region.h"

namespace {

constexpr int kFewestEmptySquares = 3;
constexpr int kMostEmptySquares = 11;

TFigureCode At(const TChessboard* board, int file, int rank) { return board->m_ucSquares[SquareAt(file, rank)]; }

bool AreOrthogonalNeighboursEmpty(const TChessboard* board, int file, int rank) {
  constexpr int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : steps)
    if (OnBoard(file + d[0], rank + d[1]) && At(board, file + d[0], rank + d[1]) != EMPTY) return false;
  return true;
}

// A Black pawn blocked by a White pawn that no White pawn can take and no
// Black man beside it can free.
bool IsSealingPawn(const TChessboard* board, int file, int rank) {
  if (rank == 0 || At(board, file, rank - 1) != WHITE_PAWN) return false;
  for (const int side : {-1, 1}) {
    if (!OnBoard(file + side, rank)) continue;
    if (IsWhite(At(board, file + side, rank - 1)) || IsBlack(At(board, file + side, rank))) return false;
  }
  return true;
}

// The walk through the region. A square already in the region was checked
// with all its neighbours, or is being checked, so it is not walked again:
// the answer is that of a walk over every path.
bool IsRegionSealed(const TChessboard* board, int file, int rank, TSealingPawns& pawns, TSealedRegion& region) {
  region.Add(static_cast<std::uint8_t>(SquareAt(file, rank)));
  for (const int df : {-1, 1})
    for (const int dr : {-1, 1}) {
      const int f = file + df, r = rank + dr;
      if (!OnBoard(f, r) || region.Contains(static_cast<std::uint8_t>(SquareAt(f, r)))) continue;
      const TFigureCode code = At(board, f, r);
      if (code == EMPTY) {
        if (!AreOrthogonalNeighboursEmpty(board, f, r) || !IsRegionSealed(board, f, r, pawns, region)) return false;
      } else if (code == BLACK_PAWN && IsSealingPawn(board, f, r)) {
        pawns.Add(static_cast<std::uint8_t>(SquareAt(f, r)));
      } else {
        return false;
      }
    }
  return true;
}

}  // namespace

bool IsBlackBishopSealedIn(const TChessboard* board, TSealingPawns& pawns, TSealedRegion& region) {
  pawns.Clear();
  region.Clear();
  int bishop = -1;
  for (int s = 0; s < 64 && bishop < 0; ++s)
    if (board->m_ucSquares[s] == BLACK_BISHOP) bishop = s;
  if (bishop < 0) return false;
  const int bf = FileOf(bishop), br = RankOf(bishop);
  int empty = 0;
  for (const int df : {-1, 1})
    for (const int dr : {-1, 1}) {
      int f = bf + df, r = br + dr;
      for (; OnBoard(f, r) && At(board, f, r) == EMPTY; f += df, r += dr) ++empty;
      if (OnBoard(f, r) && At(board, f, r) != BLACK_PAWN) return false;
    }
  if (empty < kFewestEmptySquares || empty > kMostEmptySquares) return false;
  return IsRegionSealed(board, bf, br, pawns, region);
}
