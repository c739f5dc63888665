#include "session/problem_heuristics_probe.h"

#include "board/search_hooks.h"
#include "heuristics/choice/probed_key_white_figure.h"
#include "problem/position_legality.h"
#include "session/solve_start.h"

namespace {

// The search's hook enters the root only above these plies.
constexpr std::uint16_t kLeastPreparedPlies = 3;

}  // namespace

std::uint32_t ProbeProblemHeuristics(const TChessProblem* problem, TSearchContext* context) {
  try {
    TChessProblem copy(*problem);
    StartCopiedProblem(&copy);
    TChessboard* board = copy.m_pStartBoard;
    SetupStartPosition(board, board->m_usPliesLeft, true);
    // The root solve's preparation alone, through the search's hook.
    if (board->m_usPliesLeft > kLeastPreparedPlies) StartRootSearch(board);
    RootSolveHooks(board).ChooseRootSpecialHeuristics(board);
    TakeProbedKeyWhiteFigure(board, context);
    return board->m_uiSpecialHeuristics;
  } catch (...) {
    return 0;
  }
}
