/*
 * Packs the caller's arguments into the options of the root solve loop, and filters known key
 * moves out of a move list.
 */
#include "search/solve_problem_root.h"

#include <algorithm>

#include "search/root_solve_loop.h"

std::int8_t SolveProblemRoot(TChessboard* board, int plies, TMoveList* solutions, bool stopBeforeFreePass,
                             bool autoThreads, bool freshRegister, bool prepareOnly, bool reportEnd,
                             std::uint8_t startMode) {
  TRootSolveOptions options;
  options.m_Entry.m_nPlies = plies;
  options.m_Entry.m_bAutoThreads = autoThreads;
  options.m_Entry.m_bFreshRegister = freshRegister;
  options.m_Entry.m_bPrepareOnly = prepareOnly;
  options.m_Entry.m_ucStartMode = startMode;
  options.m_bStopBeforeFreePass = stopBeforeFreePass;
  options.m_bReportEnd = reportEnd;
  return RunRootSolve<false>(board, options, solutions);
}

std::uint8_t RemoveKnownSolutionsFromList(const TChessboard* /*board*/, std::uint8_t count, TMove* moves,
                                          const TMoveList* solutions) {
  if (solutions == nullptr) return count;
  // remove_if shifts the kept moves to the front, and the pointer difference is their count: 5
  // moves with 2 known give 3. Entries from the returned count on are leftovers and must not be
  // read.
  return static_cast<std::uint8_t>(
      std::remove_if(moves, moves + count, [&](const TMove& m) { return solutions->Contains(m); }) - moves);
}
