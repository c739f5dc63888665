/*
 * Runs the root preparation of a solve on a problem's start position without searching it, then
 * lets a caller relax the resulting heuristics step by step. The choice stays on the start board,
 * in its SH_ word and settings, so the later calls read and change what the survey left there. A
 * survey therefore comes first; the relaxation calls do nothing while the start board has no
 * search context. The collection surveyor maps problem numbers to problems and passes the work to
 * the free functions, answering an unknown number with an empty result.
 */
#include "gui/heuristics_survey.h"

#include <cstdio>
#include <mutex>

#include "board/chess_exception.h"
#include "board/global_register_registry.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "gui/board_moves.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/shown_board.h"
#include "heuristics/heuristic_settings_edits.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "search/relaxation.h"
#include "search/special_heuristics_text.h"
#include "session/solve_start.h"

namespace {

std::uint8_t ForcedMateModeOf(const TChessboard* board) {
  return static_cast<std::uint8_t>(ReadForcedMateSettings(board).m_cForcedMateWithOtherHeuristics);
}

bool BlackKingInCheck(const TChessboard* board) {
  return IsSquareAttackedByWhite(board, board->m_cBlackKingFile, board->m_cBlackKingRank);
}

}  // namespace

// Settings are read only when the start board has a search context and the king-edge bit is set.
// Strict without exceptions gives 1 + 0 = 1, strict with exceptions 1 + 1 = 2, and the bit without
// the strict setting gives 0.
std::uint8_t KingEdgeStrictnessOf(const TChessProblem* problem) {
  const TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || start->m_pSearchContext == nullptr || !(start->m_uiSpecialHeuristics & SH_KEEPKINGONTHEEDGE))
    return 0;
  const THeuristicSettings& st = ReadHeuristicSettings(start);
  if (!st.m_bDontLetKingMoveStrict) return 0;
  return static_cast<std::uint8_t>(1 + (st.m_bDontLetKingMoveAllowExceptions ? 1 : 0));
}

// An empty survey (all zero) comes back when there is no start board, no search context can be
// had, or the solve start throws. Otherwise the fields are copied from the start board and the
// problem after the preparation.
THeuristicSurvey SurveyProblemHeuristics(TChessProblem* problem, bool releaseRegisters) {
  THeuristicSurvey survey;
  TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || !EnsureSearchContext(start)) return survey;
  // The survey prepares the start position on the child slots the played
  // moves stand on: the problem goes back to its start, nothing to redo.
  {
    // The lock covers the redo list alone and is released before moves are undone.
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.erase(problem->m_nId);
  }
  // Only the current problem can have played moves on display, so the undo is limited to it and
  // skipped when its start board is already shown.
  if (problem == CurrentProblemOrNull() && g_ShownBoard != start) UndoAllMoves(true, false);
  problem->m_pCurrentBoard = start;
  // With Black in check the preparation is skipped and the word stays 0, but the forced mate mode
  // and king-edge strictness below are still read from the start board.
  if (!BlackKingInCheck(start)) {
    problem->StartRun();
    // As a solve starts: a fresh choice for this position.
    try {
      StartSolve(problem, TSolveStart::Survey);
    } catch (const ChessException&) {
      // A start no solve could search has no heuristics to survey.
      return survey;
    }
    // Copied before the registers are released, as the preparation left them.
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
  // An empty step has word 0, which the caller reads as the end of the relaxation.
  if (relaxed == TRelaxStep::Nothing) return step;
  // The relaxation works on the start board itself, so the next call goes on from this word.
  step.m_uWord = start->m_uiSpecialHeuristics;
  step.m_bTimeDependent = relaxed == TRelaxStep::RelaxedByTime;
  step.m_ucForcedMateMode = ForcedMateModeOf(start);
  return step;
}

void StartProblemRelaxationClocks(TChessProblem* problem) {
  if (TProblemSolveState* solve = FindSolveState(problem)) solve->m_RelaxationClock.MarkSolveStart();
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
  // The log is opened and closed for each number, so the line is written out before the survey
  // begins. If the log cannot be opened, the survey still runs.
  if (std::FILE* log = std::fopen(m_sLogPath.c_str(), "a")) {
    std::fprintf(log, "%d\n", id);
    std::fclose(log);
  }
  TChessProblem* problem = CollectionProblem(id);
  if (problem == nullptr) return {};
  // The current problem keeps its registers; those of other problems are released.
  return SurveyProblemHeuristics(problem, problem != CurrentProblemOrNull());
}

void TCollectionSurveyor::StartRelaxationClocks(std::int32_t id) {
  if (TChessProblem* problem = CollectionProblem(id)) StartProblemRelaxationClocks(problem);
}

THeuristicRelaxStep TCollectionSurveyor::RelaxOnce(std::int32_t id) {
  TChessProblem* problem = CollectionProblem(id);
  return problem != nullptr ? RelaxProblemHeuristicsOnce(problem) : THeuristicRelaxStep{};
}

bool TCollectionSurveyor::RelaxKingEdge(std::int32_t id) {
  TChessProblem* problem = CollectionProblem(id);
  TChessboard* start = problem != nullptr ? problem->m_pStartBoard : nullptr;
  if (start == nullptr || start->m_pSearchContext == nullptr) return false;
  // The relaxation's effect is found by comparing the word before and after, so a change that
  // leaves the word equal counts as none.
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
