/*
 * Passes a refuting reply on to the problem that owns the node: it is switched off among the
 * preferred moves first, whether or not a callback is set, and only then announced. A reply that
 * decides through the register goes to the front of those moves instead. Nodes without a problem
 * are left alone.
 */
#include "heuristics/scorer/defence_reports.h"

#include "board/move_text.h"
#include "problem/chess_problem.h"
#include "problem/solve_bookkeeping.h"
#include "search/moves_log.h"

bool ReportsRefutations(const TChessboard* node) {
  return node->m_ucSearchMode == 2 || node->m_uiSpecialHeuristics == 0;
}

void ReportRefutation(const TChessboard* node, TMove reply) {
  TChessProblem* problem = ProblemOf(node);
  if (problem == nullptr) return;
  SetPreferredMoveEnabled(problem, reply, false);
  if (problem->m_pfnDroppedReply == nullptr) return;
  // Figure and capture mark from the node, before the reply: an en-passant
  // capture is written without the mark.
  char text[MOVE_TEXT_SIZE];
  Move2String(reply, text, node->m_ucSquares[reply.m_ucFrom & 63], node->m_ucSquares[reply.m_ucTo & 63] != EMPTY);
  problem->m_pfnDroppedReply(reply.AsWord(), text, problem->m_nId, problem->m_wsDescription);
}

void NoteDefenceFinding(const TScorerCall& call, const TChessboard* child, TMove reply) {
  if (ReportsRefutations(call.m_pNode)) ReportRefutation(call.m_pNode, reply);
  // Depends on the log flag alone, so a node that reports nothing can still write its line.
  if (call.m_bLogMoves) LogMove(child, &child->m_LastMove, true);
}

void PreferRegisterRefutation(const TChessboard* node, TMove reply) {
  if (TChessProblem* problem = ProblemOf(node)) PushPreferredMoveFront(problem, reply);
}
