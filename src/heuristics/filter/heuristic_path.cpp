#include "heuristics/filter/heuristic_path.h"

#include "board/search_context.h"
#include "heuristics/filter/locked_king_shuttle.h"
#include "heuristics/heuristic_parameters.h"

THeuristicPathExit RunHeuristicPath(TFilterCall& call) {
  TChessboard* board = call.m_pBoard;
  if (call.m_cLockedPosition < 0) call.m_cLockedPosition = IsLockedPawnPositionWithKingShuttle(board) ? 1 : 0;
  HeuristicParameters(StateOf(board)).m_Filter.m_bEvaluationPath = 0;
  // TODO(White candidate filter): the heuristic path's candidate loop, its
  // rules and its final sort; until they exist the list keeps its order and
  // every candidate.
  return {false, call.m_iCount};
}
