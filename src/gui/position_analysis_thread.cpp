// The position analysis of the window: White's keys in a position reached on
// the board, searched on its thread and reported on the GUI thread.

#include <memory>

#include "gui/analysis_thread_runs.h"
#include "gui/analysis_threads.h"
#include "gui/board_moves.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/move_animation.h"
#include "gui/result_texts.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "platform/language.h"
#include "problem/shown_board_moves.h"
#include "session/analysis_run.h"
#include "session/position_analysis.h"

namespace {

// The argument order is Polish, English, Ukrainian at each call, so a swapped pair would compile
// and show the wrong language.
std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

void EndMainVariantPlay() { Presentation().m_ucMainVariantAfterSolve.store(0); }

// The status line: the keys by their mate length, the time or the source,
// the threat of the first key of a direct mate.
std::string ResultText(const TAnalysisThreadRun& run, const TPositionAnalysisResult& result) {
  // A result without keys ignores m_sText. With keys, a ready text wins over one built here. The
  // keys are read against run.m_pBoard as it stood before the key was played, so the caller has to
  // build this text before it moves the board on.
  TChessboard* board = run.m_pBoard;
  std::string main;
  if (result.m_vKeys.empty()) {
    // Without a key the line tells so, the longer mates of the data after it.
    main = T("Nie znaleziono rozwiązania", "No solution found", "Розв'язку не знайдено") + result.m_sLongerMates;
  } else if (!result.m_sText.empty()) {
    main = result.m_sText;
  } else {
    // One kind for each key, in the same order, because FormatSolutionMoves is handed both lists
    // side by side.
    std::vector<std::uint8_t> kinds;
    for (const TMove& key : result.m_vKeys) kinds.push_back(MoveMateKind(board, key));
    main = FormatSolutionMoves(board, result.m_vKeys, &kinds);
  }
  std::string threat;
  if (!result.m_vKeys.empty() && run.m_pProblem->m_nType == PROBLEM_DIRECT_MATE) {
    const std::string text = ThreatTextAfterMove(board, result.m_vKeys.front());
    if (!text.empty()) threat = "; " + text;
  }
  // An answer from the register took no search, so it shows its source in place of the seconds and
  // the stop note.
  if (result.m_bFromRegister) return main + T(" (z rejestru)", " (from register)", " (з реєстру)") + threat;
  std::string text = main;
  if (result.m_bStopped) text += T(" (zatrzymane przez użytkownika)", " (stopped by user)", " (зупинено користувачем)");
  return text + " (" + FormatSolveSeconds(run.m_ullElapsedMs) + " sec.)" + threat;
}

void ReportNoSolution(const TPositionAnalysisResult& result) {
  // Reached only for a search that ended by itself without a key. The longer mates and the
  // heuristics note share one pair of brackets, parted by "; " when both are there; with neither,
  // the box shows the bare heading.
  std::string details = result.m_sLongerMates;
  if (result.m_bPassWithoutHeuristicsOff) {
    if (!details.empty()) details += "; ";
    details += T(" UWAGA: Przebieg bez heurystyk jest obecnie wyłączony (p. okno wyboru heurystyk)",
                 " NOTE: Pass without heuristics is currently switched off (see heuristics selection dialog box)",
                 " УВАГА: Прохід без евристик зараз вимкнено (див. вікно вибору евристик)");
  }
  const std::string heading = T("Nie znaleziono rozwiązania", "No solution found", "Розв'язку не знайдено");
  ShowMessageBox(g_MainWindow, details.empty() ? heading : heading + " (" + details + ")",
                 T("Wynik poszukiwania mata", "Result of analysis", "Результат аналізу"), MB_ICONINFORMATION);
}

void ReportToProblemNotShown(const TAnalysisThreadRun& run, const TPositionAnalysisResult& result) {
  TChessProblem* problem = run.m_pProblem;
  TChessboard* board = run.m_pBoard;
  // Another problem is on the window, so the key is played without animation: the move goes to the
  // child slot, the redo list is told of it, and the problem's current board steps on to that
  // slot. Without a key the current board stays where it is.
  if (!result.m_vKeys.empty() && TryMakeMoveOnBoard(board, result.m_vKeys.front())) {
    TChessboard* after = ChildSlotOf(board);
    PopRedoMove(after->m_LastMove, problem->m_nId);
    problem->m_pCurrentBoard = after;
  }
  // The report is given the board the analysis started from, whether or not a key was played.
  ReportThreadCompleted(problem, result.m_vKeys, result.m_bStopped, board);
}

void ReportPosition(const TAnalysisThreadRun& run, const TPositionAnalysisResult& result) {
  TChessProblem* problem = run.m_pProblem;
  TChessboard* board = run.m_pBoard;
  // The board counts its line from the problem's start again.
  board->m_usRootPlies = OddStipulationPlies(problem);
  // This runs before the outcome is looked at, so that a failed, stopped or hidden run also ends
  // its window analysis.
  EndWindowAnalysis(problem);
  const bool shown = IsStillShown(run);
  // Failure is handled first: the error text is used and the result is not read.
  if (run.m_bFailed) {
    SolvingState().m_bShownProblemSolving.store(0);
    EndMainVariantPlay();
    SetStatusText("");
    if (!shown) {
      ReportThreadError(problem, run.m_sError);
      return;
    }
    InvalidateMainWindow(true);
    ShowMessageBox(g_MainWindow, run.m_sError, CAPTION_AN_ERROR_OCCURRED, MB_ICONWARNING);
    return;
  }
  if (!shown) {
    SolvingState().m_bShownProblemSolving.store(0);
    ReportToProblemNotShown(run, result);
    return;
  }
  if (result.m_bStopped) EndMainVariantPlay();
  if (result.m_vKeys.empty()) {
    SolvingState().m_bShownProblemSolving.store(0);
    EndMainVariantPlay();
    InvalidateMainWindow(true);
    // A stop proves no "no solution": it is told as a stop, without a box.
    if (result.m_bStopped) {
      SetStatusText(
          T("Analiza zatrzymana przez użytkownika", "Analysis stopped by user", "Аналіз зупинено користувачем"));
      return;
    }
    SetStatusText(ResultText(run, result));
    ReportNoSolution(result);
    return;
  }
  // On this path m_bShownProblemSolving is left as it is, unlike the other outcomes. The text and
  // the found keys are set before the animation plays the first key on the board.
  SetStatusText(ResultText(run, result));
  SolvingState().m_FoundKeyMoves = result.m_vKeys;
  InvalidateMainWindow(true);
  AnimateMoveOnShownBoard(problem->m_nId, board, result.m_vKeys.front(),
                          [](TChessboard*) { ContinueMainVariantPlay(); });
}

}  // namespace

void StartPositionAnalysis(TChessProblem* problem, TChessboard* board, bool allSolutions) {
  BeginWindowAnalysis(problem);
  // The goal bits are cleared before one is set, so a goal left by an earlier run cannot combine
  // with the new one; the other mode bits survive.
  problem->m_nModeBits = static_cast<std::uint8_t>((problem->m_nModeBits & ~MODE_GOAL_MASK) |
                                                   (allSolutions ? MODE_ALL_SOLUTIONS : MODE_KEY_MOVE));
  problem->m_pfnFoundText = &FoundSoFarCallback;
  // The analysed board is the root of its own search.
  board->m_usRootPlies = board->m_usPliesLeft;
  auto run = NewAnalysisThreadRun(TAnalysisThreadKind::Position, problem, board);
  // Both callbacks share this object: the work fills it and the report reads it later. The options
  // are captured by value, so the heuristics prompt flag is the one read at the start.
  auto result = std::make_shared<TPositionAnalysisResult>();
  const TPositionAnalysisOptions options{allSolutions, problem->m_bPromptHeuristicsOnce.load() != 0};
  run->m_fnWork = [result, options](TAnalysisThreadRun& self) {
    *result = RunPositionAnalysis(self.m_pProblem, self.m_pBoard, options);
  };
  run->m_fnReport = [result](TAnalysisThreadRun& self) { ReportPosition(self, *result); };
  // When the run does not start, no report will follow, so the root plies and the window analysis
  // are put back here.
  if (!StartAnalysisThreadRun(std::move(run), board->m_usPliesLeft)) {
    board->m_usRootPlies = OddStipulationPlies(problem);
    AbandonWindowAnalysis(problem);
  }
}
