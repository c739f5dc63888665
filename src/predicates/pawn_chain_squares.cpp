/*
 * Answers yes-or-no questions about the squares around a point or inside a rectangle, keeping no
 * state between calls. The capture test looks for a Black taker first and asks the White guard
 * probes only once one is found.
 */
#include "predicates/pawn_chain_squares.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "predicates/white_figure_probes.h"
#include "predicates/white_guard_probes.h"

namespace {

// A Black pawn that took onto rank index 6 or higher would stand on the
// eighth rank, where no Black pawn stands.
constexpr int HIGHEST_RANK_A_BLACK_PAWN_TAKES_ON = 5;

bool HasTaker(const TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  if (rank <= HIGHEST_RANK_A_BLACK_PAWN_TAKES_ON && board->m_ucFigureCounts[FC_BLACK_PAWNS] != 0)
    for (const int df : {-1, 1}) {
      // Black pawns capture downwards: for file 4, rank 3 the takers looked for stand on files 3
      // and 5 of rank 4.
      if (!OnBoard(file + df, rank + 1)) continue;
      const int from = SquareAt(file + df, rank + 1);
      // A pawn held by the pin rule does not end the search; the other side and then the bishops
      // are still tried.
      if (IsBlackPawnCode(board->m_ucSquares[from]) && PinRuleAllowsBlackMove(board, from, target)) return true;
    }
  for (const int df : {-1, 1})
    if (OnBoard(file + df, rank - 1) && board->m_ucSquares[SquareAt(file + df, rank - 1)] == BLACK_BISHOP) return true;
  return false;
}

}  // namespace

bool CanBlackPawnOrBishopTakeOnSquare(const TChessboard* board, int file, int rank) {
  if (!HasTaker(board, file, rank)) return false;
  return !IsSquareCoveredByWhitePawn(board, file, rank) && !IsSquareCoveredByWhiteBishop(board, file, rank) &&
         !CanWhiteKnightReachSquare(board, file, rank);
}

bool HasBlackBishopOnDiagonalNeighbour(const TChessboard* board, int file, int rank) {
  for (const int df : {-1, 1})
    for (const int dr : {-1, 1})
      if (OnBoard(file + df, rank + dr) && board->m_ucSquares[SquareAt(file + df, rank + dr)] == BLACK_BISHOP)
        return true;
  return false;
}

bool HasWhitePawnInArea(const TChessboard* board, int fileFrom, int rankFrom, int fileTo, int rankTo) {
  const int pawns = board->m_ucFigureCounts[FC_WHITE_PAWNS];
  if (pawns == 0) return false;
  const auto inside = [&](int f, int r) { return f >= fileFrom && f <= fileTo && r >= rankFrom && r <= rankTo; };
  // One pawn: find it rather than scan the area.
  if (pawns == 1) {
    for (const int s : board_geometry::kAllSquares)
      if (board->m_ucSquares[s] == WHITE_PAWN) return inside(FileOf(s), RankOf(s));
    // Reached only when the count says one pawn but no square holds it.
    return false;
  }
  // Bounds may run past the board edge, as OnBoard skips those squares; reversed bounds give
  // false.
  for (int f = fileFrom; f <= fileTo; ++f)
    for (int r = rankFrom; r <= rankTo; ++r)
      if (OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN) return true;
  return false;
}
