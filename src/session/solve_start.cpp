/*
 * Readies a start board, its solver state and the temporary register before a search enters the
 * root, for a solve, a pass, an analysis or a copied problem. A board is attached first, because
 * the solver state that is reset later is reached through its search context. The register is
 * sized from a ply count and the memory limit in the settings; the paths differ in where that ply
 * count comes from.
 */
#include "session/solve_start.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/filter/no_move_register.h"
#include "problem/position_legality.h"
#include "problem/safe_mode_rule.h"
#include "problem/solve_pass.h"
#include "search/search_layer_hooks.h"
#include "search/solve_problem_root.h"
#include "session/analysis_run.h"

namespace {

constexpr std::uint32_t kYieldSlots = 16384;

// A solve runs at the problem's plies.
std::uint32_t SolveRegisterSlotCount(const TChessProblem* problem) {
  return CopiedRegisterSlotCount(problem->m_nPlies, problem->m_Settings.m_ullTempRegMemLimitMB);
}

// An analysis' searches run at the plies of the stipulation made odd.
std::uint32_t AnalysisRegisterSlotCount(const TChessProblem* problem) {
  return CopiedRegisterSlotCount(OddStipulationPlies(problem), problem->m_Settings.m_ullTempRegMemLimitMB);
}

}  // namespace

void AttachBoardToSolve(TChessboard* board, TChessProblem* problem) {
  EnsureSearchContext(board);
  UseForcedMateLayerHooks(board);
  // The window may be painting the board: the same problem is not written again.
  if (board->m_pProblem != problem) board->m_pProblem = problem;
  AttachSolveControl(board, problem);
}

TChessboard* SetUpStartBoard(TChessProblem* problem) {
  TChessboard* board = problem->m_pStartBoard;
  // Attached before the copy is taken, so that the copy carries the same context and problem
  // pointers and the comparison below sees only what the setup changes.
  AttachBoardToSolve(board, problem);
  // Set up on a copy: a board already set up (by the window, before it
  // started the solve's thread) is not written while the window paints it.
  TChessboard setUp = *board;
  SetupStartPosition(&setUp, problem->m_nPlies, true);
  if (std::memcmp(&setUp, board, sizeof setUp) != 0) *board = setUp;
  return board;
}

void StartRootSearch(TChessboard* board) {
  // With 5 plies left under a root of 5 the state is reset; with 3 left under a root of 5 the
  // board is inside a line, and the state built so far must stay.
  if (board->m_usPliesLeft == board->m_usRootPlies && !IsPositionAnalysis(board))
    ResetSolverState(board->m_pSearchContext->m_State, 1);
}

TChessboard* StartSolve(TChessProblem* problem, TSolveStart start) {
  TChessboard* board = problem->m_pStartBoard;
  AttachBoardToSolve(board, problem);
  // The reset in StartRootSearch keeps the line's pointers, so the root node set here still stands
  // when the survey runs.
  board->m_pSearchContext->m_State->m_Line.m_pRootNode = board;
  // Data whose load failed in an earlier solve may be there now.
  ForgetNoMoveLoadFailures();
  SetUpStartBoard(problem);
  // A position that cannot be set up has thrown by now, so the register is not resized for it.
  GetTemporaryRegister(problem).SetSlotCount(SolveRegisterSlotCount(problem));
  if (start == TSolveStart::Survey) {
    StartRootSearch(board);
    SolveProblemRoot(board, board->m_usPliesLeft, nullptr, false, false, false, true, false, 1);
  }
  return board;
}

TChessboard* StartSolvePass(TChessProblem* problem, std::uint8_t threadsRequested) {
  TChessboard* start = PrepareSolvePass(problem, threadsRequested);
  EnsureSearchContext(start);
  UseSearchLayerHooks(start);
  UseForcedMateLayerHooks(start);
  return start;
}

void SetAnalysisSearchSettings(TChessProblem* problem, const TChessboard* board) {
  problem->m_bSafeMode = SafeModeOf(problem) ? 1 : 0;
  // A negative limit is raised to 0 before the cast: as an unsigned byte, -1 would read as 255
  // levels.
  problem->m_nSchedulerLevels = static_cast<std::uint8_t>(std::max<std::int16_t>(
      SchedulerDepthLimit(board, static_cast<std::int16_t>(problem->m_Settings.m_nSchedulerLevels + 1)), 0));
}

void StartAnalysisSearch(TChessProblem* problem, TChessboard* board) {
  ResetSolverState(board->m_pSearchContext->m_State, 1);
  GetTemporaryRegister(problem).SetSlotCount(AnalysisRegisterSlotCount(problem));
  SetAnalysisSearchSettings(problem, board);
}

std::unique_ptr<TAggregatedTemporaryChessboardRegister> StartAnalysisRegister(TChessProblem* problem) {
  const std::uint32_t slots = AnalysisRegisterSlotCount(problem);
  auto own = std::make_unique<TAggregatedTemporaryChessboardRegister>(problem);
  own->SetSlotCount(slots);
  // If this sizing throws, own frees the new register on the way out.
  GetTemporaryRegister(problem).SetSlotCount(slots);
  return own;
}

void StartCopiedProblem(TChessProblem* copy) {
  GetTemporaryRegister(copy).SetSlotCount(
      CopiedRegisterSlotCount(copy->m_pStartBoard->m_usRootPlies, copy->m_Settings.m_ullTempRegMemLimitMB));
}

TChessboard* StartCopyAt(TChessProblem* copy, const TChessboard* position) {
  // Runs before the position is written, so the slots follow the root plies the copy's start board
  // had until now, not the plies left at the position.
  StartCopiedProblem(copy);
  TChessboard* start = copy->m_pStartBoard;
  // The assignment below overwrites the whole board, its context pointer included. The copy's own
  // context is kept aside and put back, or the copy would search in that of the position's board.
  TSearchContext* context = start->m_pSearchContext;
  *start = *position;
  start->m_pSearchContext = context;
  start->m_pParent = nullptr;
  // The position becomes a root of its own: reached with 3 plies left in a problem of 7, it makes
  // the copy a problem of 3.
  copy->m_nPlies = copy->m_nCurrentPlies = position->m_usPliesLeft;
  // The board still names the problem of the position it was assigned from; attaching it puts the
  // copy there.
  AttachBoardToSolve(start, copy);
  ResetSolverState(context->m_State, 1);
  context->m_State->m_Line.m_pRootNode = start;
  SetupStartPosition(start, position->m_usPliesLeft, true);
  return start;
}

TAggregatedTemporaryChessboardRegister& StartTmpRegLoad(TChessProblem* problem) {
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem);
  // The count StartSolve asks for too, so with the same plies and limit a solve after the load
  // keeps this size.
  reg.SetSlotCount(SolveRegisterSlotCount(problem));
  return reg;
}

void YieldTemporaryRegisterSlots(TChessProblem* problem) { GetTemporaryRegister(problem).SetSlotCount(kYieldSlots); }
