#include "gui/window_solve_run.h"

#include <stdexcept>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "gui/result_texts.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "search/find_mate_root.h"
#include "search/search_layer_hooks.h"

// TODO(solve session): SolveSession; until then the single-thread root solves.
void RunWindowSolve(TChessProblem* problem, bool allSolutions, std::vector<TMove>& keys, std::uint64_t& elapsedMs) {
  keys.clear();
  elapsedMs = 0;
  TChessboard* board = problem->m_pStartBoard;
  if (board == nullptr || !EnsureSearchContext(board)) throw std::runtime_error("Cannot allocate memory");
  AcquireSolveMemory(problem);
  UseSearchLayerHooks(board);
  const int plies = problem->m_nPlies;
  board->m_pProblem = problem;
  board->m_usRootPlies = static_cast<std::uint16_t>(plies);
  board->m_pSearchContext->m_State.m_Plain.m_bRunPass2 = true;
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  problem->m_nModeBits = allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE;
  problem->m_pfnFoundText = &FoundSoFarCallback;
  FoundSoFarCallback(problem, TMove{}, nullptr);
  AttachSolveControl(board, problem);
  problem->m_bFinished.store(0);
  const std::uint64_t start = GetTickCount64();
  TMoveList found;
  found.m_bUnique = 1;
  try {
    FindMateRoot(board, plies, &found, false, false);
  } catch (...) {
    problem->m_bFinished.store(1);
    throw;
  }
  elapsedMs = GetTickCount64() - start;
  problem->m_bFinished.store(1);
  keys = found.m_vMoves;
}
