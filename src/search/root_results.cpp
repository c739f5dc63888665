/*
 * Handles the small steps around a root's keys: listing the moves, testing whether enough keys are
 * found, reporting a key and publishing it. AddPreferredFirstMove passes a newly listed move on to
 * PublishProvenKey, which can also be called directly.
 */
#include "search/root_results.h"

#include <algorithm>

#include "board/move_text.h"
#include "predicates/side_move_lists.h"
#include "problem/run_options.h"
#include "register/hint_move_queue.h"

int GenerateRootMoves(const TChessboard* b, TMove* list) { return ListWhiteMovesOfSide(b, list); }

bool IsFirstSolutionMode(const TChessProblem* problem) {
  return problem != nullptr && (problem->m_nModeBits & MODE_GOAL_MASK) != MODE_ALL_SOLUTIONS;
}

bool StopRuleMet(const TChessProblem* problem, const TMoveList* found) {
  if (problem == nullptr || found == nullptr) return false;
  const std::size_t n = found->Size();
  const std::uint32_t options = problem->m_nRunOptions;
  // Each option is tested on its own, so the lowest one set decides: with the stops at 2 and 4
  // keys both on, 2 suffice.
  return ((options & RO_STOPONDUAL) && n >= 2) || ((options & RO_STOPON3SOL) && n >= 3) ||
         ((options & RO_STOPON4SOL) && n >= 4);
}

void ReportFoundMove(TChessProblem* problem, const TChessboard* board, TMove move) {
  if (problem == nullptr || problem->m_pfnFoundText == nullptr) return;
  char text[MOVE_TEXT_SIZE];
  // The board must still stand before the move, as the moving man and the capture are read from
  // its squares.
  Move2String(move, text, board->m_ucSquares[move.m_ucFrom], board->m_ucSquares[move.m_ucTo] != EMPTY);
  problem->m_pfnFoundText(problem, move, text);
}

void AddPreferredFirstMove(TChessProblem* problem, TMove move) {
  auto& moves = problem->m_vPreferredFirstMoves;
  if (std::none_of(moves.begin(), moves.end(), [&](const TMove& m) { return MovesEqual(m, move); })) {
    moves.push_back(move);
    // A move already listed is not published again from here.
    PublishProvenKey(problem, move);
  }
}

void PublishProvenKey(TChessProblem* problem, TMove move) {
  if (problem == nullptr) return;
  THintMoveQueue* queue = problem->m_pHintMoveQueue.load();
  // Two workers may publish one key at once: the queue then holds it twice,
  // which readers never notice.
  if (queue != nullptr && !HintQueueContains(*queue, move)) PublishHintMove(*queue, move);
}
