#include "gui/heuristics_survey.h"

#include <cstdio>
#include <mutex>

#include "board/evasions.h"
#include "board/global_register_registry.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "gui/board_moves.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/shown_board.h"
#include "heuristics/heuristic_settings_edits.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "search/relaxation.h"
#include "search/root_move_preparation.h"
#include "search/search_layer_hooks.h"
#include "search/special_heuristics_text.h"

namespace {

constexpr int kPreparationMinPlies = 4;

std::uint32_t SlotCountFor(const TChessProblem* problem, int rootPlies) {
  if (rootPlies < 15) return 0x4000;
  if (rootPlies < 23) return 0x80000;
  return problem->m_Settings.m_ullTempRegMemLimitMB >= 8193 ? 0x400000 : 0x80000;
}

std::uint8_t ForcedMateModeOf(const TChessboard* board) {
  return static_cast<std::uint8_t>(ReadForcedMateSettings(board).m_cForcedMateWithOtherHeuristics);
}

bool BlackKingInCheck(const TChessboard* board) {
  return IsSquareAttackedByWhite(board, board->m_cBlackKingFile, board->m_cBlackKingRank);
}

int WhiteMoves(const TChessboard* board, TMove* moves) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return GenerateWhiteEvasions(board, moves);
  int count = 0;
  for (int square = 0; square < 64 && count < MAX_MOVES - 32; ++square)
    if ((board->m_ucSquares[square] & WHITE) != 0) count += GenerateWhiteFigureMoves(board, square, moves + count);
  return count;
}

}  // namespace

std::uint8_t KingEdgeStrictnessOf(const TChessProblem* problem) {
  const TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || start->m_pSearchContext == nullptr || !(start->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE))
    return 0;
  const THeuristicSettings& st = ReadHeuristicSettings(start);
  if (!st.m_bDontLetKingMoveStrict) return 0;
  return static_cast<std::uint8_t>(1 + (st.m_bDontLetKingMoveAllowExceptions ? 1 : 0));
}

THeuristicSurvey SurveyProblemHeuristics(TChessProblem* problem, bool releaseRegisters) {
  THeuristicSurvey survey;
  TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || !EnsureSearchContext(start)) return survey;
  UseSearchLayerHooks(start);
  UseForcedMateLayerHooks(start);
  // The survey prepares the start position on the child slots the played
  // moves stand on: the problem goes back to its start, nothing to redo.
  {
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.erase(problem->m_nId);
  }
  if (problem == CurrentProblemOrNull() && g_ShownBoard != start) UndoAllMoves(true, false);
  problem->m_pCurrentBoard = start;
  if (!BlackKingInCheck(start)) {
    problem->StartRun();
    AttachSolveControl(start, problem);
    GetTemporaryRegister(problem).SetSlotCount(SlotCountFor(problem, start->m_usRootPlies));
    TMove moves[MAX_MOVES];
    const int count = WhiteMoves(start, moves);
    start->m_ucSearchMode = 1;
    if (start->m_usPliesLeft >= kPreparationMinPlies) {
      // As the root of a solve starts: a fresh choice for this position.
      ResetSolverState(start->m_pSearchContext->m_State, 1);
      start->m_pSearchContext->m_State->m_Line.m_pRootNode = start;
      int resolved = 0;
      PrepareRootMoves(start, count, moves, resolved);
    }
    survey.m_uWord = start->m_uiSpecialHeuristics;
    survey.m_bSafeMode = problem->m_bSafeMode;
    if (releaseRegisters) {
      GetTemporaryRegister(problem).Clear(0, false);
      UnloadGlobalRegistersOfWindow();
    }
  }
  survey.m_ucForcedMateMode = ForcedMateModeOf(start);
  survey.m_ucKingEdgeStrictness = KingEdgeStrictnessOf(problem);
  return survey;
}

THeuristicRelaxStep RelaxProblemHeuristicsOnce(TChessProblem* problem) {
  THeuristicRelaxStep step;
  TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || start->m_pSearchContext == nullptr) return step;
  const TRelaxStep relaxed = TRelaxation(start).TryRelax();
  if (relaxed == TRelaxStep::Nothing) return step;
  step.m_uWord = start->m_uiSpecialHeuristics;
  step.m_bTimeDependent = relaxed == TRelaxStep::RelaxedByTime;
  step.m_ucForcedMateMode = ForcedMateModeOf(start);
  return step;
}

namespace {

TChessProblem* CollectionProblem(std::int32_t id) {
  const auto it = g_ProblemFile.m_mapProblems.find(id);
  return it != g_ProblemFile.m_mapProblems.end() ? it->second : nullptr;
}

const TChessboard* StartOf(std::int32_t id) {
  const TChessProblem* problem = CollectionProblem(id);
  return problem != nullptr ? problem->m_pStartBoard : nullptr;
}

}  // namespace

THeuristicSurvey TCollectionSurveyor::Survey(std::int32_t id) {
  if (std::FILE* log = std::fopen(m_sLogPath.c_str(), "a")) {
    std::fprintf(log, "%d\n", id);
    std::fclose(log);
  }
  TChessProblem* problem = CollectionProblem(id);
  if (problem == nullptr) return {};
  return SurveyProblemHeuristics(problem, problem != CurrentProblemOrNull());
}

THeuristicRelaxStep TCollectionSurveyor::RelaxOnce(std::int32_t id) {
  TChessProblem* problem = CollectionProblem(id);
  return problem != nullptr ? RelaxProblemHeuristicsOnce(problem) : THeuristicRelaxStep{};
}

bool TCollectionSurveyor::RelaxKingEdge(std::int32_t id) {
  TChessProblem* problem = CollectionProblem(id);
  TChessboard* start = problem != nullptr ? problem->m_pStartBoard : nullptr;
  if (start == nullptr || start->m_pSearchContext == nullptr) return false;
  const std::uint32_t before = start->m_uiSpecialHeuristics;
  TRelaxation(start).RelaxKingEdge();
  return start->m_uiSpecialHeuristics != before;
}

std::uint32_t TCollectionSurveyor::Word(std::int32_t id) {
  const TChessboard* start = StartOf(id);
  return start != nullptr ? start->m_uiSpecialHeuristics : 0;
}

std::uint8_t TCollectionSurveyor::KingEdgeStrictness(std::int32_t id) {
  const TChessProblem* problem = CollectionProblem(id);
  return problem != nullptr ? KingEdgeStrictnessOf(problem) : 0;
}

std::string TCollectionSurveyor::SetText(std::int32_t id) {
  const TChessboard* start = StartOf(id);
  return start != nullptr ? SpecialHeuristicsText(start, true) : std::string();
}
