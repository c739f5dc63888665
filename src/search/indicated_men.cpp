/*
 * Follows the men named in the problem's indications from their named squares to the current
 * board. Whether a given square holds such a man is answered by tracing the names forward until
 * one arrives there.
 */
#include "search/indicated_men.h"

#include "predicates/root_piece_tracking.h"
#include "problem/chess_problem.h"

std::uint8_t CurrentSquareOfIndicatedMan(const TChessboard* board, int named) {
  const TChessProblem* problem = ProblemOf(board);
  // The analysis that names the men names them after the first moves it
  // records.
  const bool afterFirstMove = problem != nullptr && !problem->m_setSeaSnakeOnlyAfter.empty();
  return afterFirstMove ? CurrentSquareOfRootPieceAfterFirstMove(board, named) : CurrentSquareOfRootPiece(board, named);
}

bool IsIndicatedManOn(const TChessboard* board, int square) {
  const TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || !problem->m_mapIndicationSquares || square < 0 || square >= 64) return false;
  // Keys of 64 and above name no square and are skipped.
  for (const auto& entry : *problem->m_mapIndicationSquares)
    if (entry.first < 64 && CurrentSquareOfIndicatedMan(board, static_cast<int>(entry.first)) == square) return true;
  return false;
}
