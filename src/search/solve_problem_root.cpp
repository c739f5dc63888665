#include "search/solve_problem_root.h"

#include <algorithm>

#include "search/root_solve_loop.h"

std::int8_t SolveProblemRoot(TChessboard* board, int plies, TMoveList* solutions, bool stopBeforeFreePass,
                             bool autoThreads, bool freshRegister, bool prepareOnly, bool reportEnd,
                             std::uint8_t startMode) {
  return RunRootSolve<false>(board, plies, solutions, stopBeforeFreePass, autoThreads, freshRegister, prepareOnly,
                             reportEnd, startMode);
}

// TODO(forced-mate search): not proven; the move stays undecided.
std::uint8_t RunFindForcedMateRoot(TChessboard* /*board*/) { return 0; }

std::uint8_t RemoveKnownSolutionsFromList(const TChessboard* /*board*/, std::uint8_t count, TMove* moves,
                                          const TMoveList* solutions) {
  if (solutions == nullptr) return count;
  return static_cast<std::uint8_t>(
      std::remove_if(moves, moves + count, [&](const TMove& m) { return solutions->Contains(m); }) - moves);
}
