#include "session/solve_start.h"

#include "board/search_context.h"
#include "board/solve_control.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/filter/no_move_register.h"
#include "problem/position_legality.h"
#include "search/solve_problem_root.h"

void AttachBoardToSolve(TChessboard* board, TChessProblem* problem) {
  EnsureSearchContext(board);
  UseForcedMateLayerHooks(board);
  board->m_pProblem = problem;
  AttachSolveControl(board, problem);
}

TChessboard* StartSolve(TChessProblem* problem, TSolveStart start) {
  TChessboard* board = problem->m_pStartBoard;
  AttachBoardToSolve(board, problem);
  board->m_pSearchContext->m_State->m_Line.m_pRootNode = board;
  // Data whose load failed in an earlier solve may be there now.
  ForgetNoMoveLoadFailures();
  SetupStartPosition(board, problem->m_nPlies, true);
  GetTemporaryRegister(problem).SetSlotCount(
      CopiedRegisterSlotCount(problem->m_nPlies, problem->m_Settings.m_ullTempRegMemLimitMB));
  if (start == TSolveStart::Survey)
    SolveProblemRoot(board, board->m_usPliesLeft, nullptr, false, false, false, true, false, 1);
  return board;
}
