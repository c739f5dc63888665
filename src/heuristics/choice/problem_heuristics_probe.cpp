/*
 * Runs the root's choice of special heuristics on a copy of the problem and returns the resulting
 * word. The start position is set up before the hook is called, and the chosen key White figure is
 * read while the copy still exists. An exception gives 0, the same result as a word without bits.
 */
#include "heuristics/choice/problem_heuristics_probe.h"

#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "problem/position_legality.h"

namespace {

constexpr std::uint8_t NO_KEY_FIGURE = 255;

}  // namespace

std::uint32_t ProbeProblemHeuristics(const TChessProblem* problem, TSearchContext* context) {
  try {
    TChessProblem copy(*problem);
    TChessboard* board = copy.m_pStartBoard;
    SetupStartPosition(board, board->m_usPliesLeft, true);
    // The root solve's preparation alone, through the search's hook.
    RootSolveHooks(board).ChooseRootSpecialHeuristics(board);
    const std::uint32_t sh = board->m_uiSpecialHeuristics;
    // A key figure already in the caller's context is kept; only the unset value is replaced.
    if (context && (sh & SH_KEYWHITEFIGURE) &&
        context->m_State->m_Heuristics->m_ucKeyWhiteFigureSquare == NO_KEY_FIGURE) {
      const THeuristicSettings& probe = *board->m_pSearchContext->m_State->m_Heuristics;
      THeuristicSettings& target = WritableHeuristicSettings(context->m_State.m_Plain);
      target.m_ucKeyWhiteFigureSquare = probe.m_ucKeyWhiteFigureSquare;
      target.m_ucKeyWhiteFigurePinnedSquare = probe.m_ucKeyWhiteFigurePinnedSquare;
      target.m_bKeyWhiteFigureIsRook = probe.m_bKeyWhiteFigureIsRook;
    }
    return sh;
  } catch (...) {
    return 0;
  }
}
