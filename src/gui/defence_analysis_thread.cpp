// Black's-defence analysis of the window: the analysis on its thread, its
// result reported on the GUI thread.

#include <memory>

#include "gui/analysis_thread_runs.h"
#include "gui/analysis_threads.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/move_animation.h"
#include "gui/result_texts.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "gui/window_state.h"
#include "platform/language.h"
#include "predicates/line_repetition.h"
#include "problem/shown_board_moves.h"
#include "session/defence_analysis.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

std::string StoppedText() {
  return T("Analiza zatrzymana przez użytkownika", "Analysis stopped by user", "Аналіз зупинено користувачем");
}

// Clears the flag that keeps the main variant playing on after a solve. An outcome that must not
// be followed by further moves has to come through here.
void EndMainVariantPlay() { Presentation().m_ucMainVariantAfterSolve.store(0); }

void Inform(const std::string& text) { ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION); }

// The position after the defence repeats one of the line: the play stops.
void StopOnRepetition() {
  // Status and flag are set before the box, so the play is already off when the user sees the
  // message.
  SetStatusText(T("Powtórzenie pozycji", "Position repetition", "Повторення позиції"));
  EndMainVariantPlay();
  Inform(
      T("Program wykrył powtórzenie pozycji.\nZe względów wydajnościowych każde powtórzenie pozycji jest "
        "traktowane jako zapobiegające matowi w zadanej liczbie ruchów i program kończy w takim przypadku analizę.",
        "Program detected position repetition.\nFor performance reasons every position repetition is assumed to "
        "prevent possibility of mate within the required stipulation and program stops analysis in such case.",
        "Програма виявила повторення позиції.\nЗ міркувань продуктивності кожне повторення позиції вважається "
        "таким, що запобігає мату в заданій кількості ходів, і програма в такому разі зупиняє аналіз."));
}

// The moves as the box of a problem no longer shown lists them.
std::string MovesText(TChessboard* board, const std::vector<TMove>& moves) {
  // The moves are alternatives, not a sequence: each one is made from the same board. All of them
  // land in that board's one child slot, so the text of a move has to be read before the next is
  // made.
  std::string text;
  for (const TMove& move : moves) {
    if (!text.empty()) text += ", ";
    if (TryMakeMoveOnBoard(board, move)) text += LastMoveToString(ChildSlotOf(board)).m_sText;
  }
  return text;
}

// Needs at least one move in the result, as front() is taken without a test; ReportDefence comes
// here only for the outcome Found.
void ReportToProblemNotShown(const TAnalysisThreadRun& run, const TDefenceAnalysisResult& result) {
  TChessProblem* problem = run.m_pProblem;
  TChessboard* board = run.m_pBoard;
  // Has to come before the move made below: listing leaves the last move in the child slot, and
  // the problem must end up pointing at the position after the first one.
  const std::string moves = MovesText(board, result.m_vMoves);
  // The problem shows the position after the defence when the user comes back.
  if (TryMakeMoveOnBoard(board, result.m_vMoves.front())) problem->m_pCurrentBoard = ChildSlotOf(board);
  const std::string id = std::to_string(problem->m_nId);
  ShowMessageBox(
      g_MainWindow,
      T("Znaleziono następujące ruchy:", "The following moves have been found:", "Знайдено такі ходи:") + moves,
      T("Wątek szukający obrony czarnych w problemie ", "Thread looking for black's defence in problem ",
        "Потік пошуку захисту чорних у задачі ") +
          id + T(" zakończył się pomyślnie.", " has completed successfully.", " успішно завершився."),
      MB_ICONINFORMATION);
}

// The play ends and the status is cleared whether or not the problem is shown. Only the way the
// error is told differs: for a problem out of sight it is passed on together with the problem it
// belongs to.
void ReportFailure(const TAnalysisThreadRun& run, bool shown) {
  EndMainVariantPlay();
  SetStatusText("");
  if (!shown) {
    ReportThreadError(run.m_pProblem, run.m_sError);
    return;
  }
  InvalidateMainWindow(true);
  ShowMessageBox(g_MainWindow, run.m_sError, CAPTION_AN_ERROR_OCCURRED, MB_ICONWARNING);
}

// Closes the window's analysis before looking at the outcome, so that none of the early returns
// below can leave it marked as running.
void ReportDefence(const TAnalysisThreadRun& run, const TDefenceAnalysisResult& result) {
  TChessProblem* problem = run.m_pProblem;
  EndWindowAnalysis(problem);
  SolvingState().m_bShownProblemSolving.store(0);
  const bool shown = IsStillShown(run);
  // The user's stop: what the run proved is told, and nothing asked.
  const bool cancelled = problem->m_bCancelled != 0;
  // Tested before the outcome, because the result is assigned only when RunDefenceAnalysis
  // returns. A run that broke off earlier leaves it as it was constructed.
  if (run.m_bFailed) {
    ReportFailure(run, shown);
    return;
  }
  switch (result.m_Outcome) {
    // Unlike the other outcomes that return from this switch, this one leaves the main variant
    // flag as it is.
    case TDefenceOutcome::NoPlies:
      return;
    case TDefenceOutcome::Repetition:
      // The play ends even when the problem is out of sight or the user stopped the run; those two
      // conditions silence only the box.
      EndMainVariantPlay();
      if (shown && !cancelled)
        Inform(
            T("Program wykrył powtórzenie pozycji\nZe względów optymalizacyjnych każde powtórzenie pozycji jest "
              "traktowane jako zapobiegające matowi i program kończy w takim przypadku analizę.",
              "Program detected position repetition\nFor optimization reasons every postion repetition is treated "
              "as preventing mate and, thus, program terminates analysis in such case.",
              "Програма виявила повторення позиції\nЗ міркувань оптимізації кожне повторення позиції вважається "
              "таким, що запобігає мату, і програма в такому разі завершує аналіз."));
      return;
    case TDefenceOutcome::Stopped:
      EndMainVariantPlay();
      if (shown) SetStatusText(StoppedText());
      InvalidateMainWindow(true);
      return;
    case TDefenceOutcome::NoMove:
      EndMainVariantPlay();
      if (shown && !cancelled)
        Inform(T("Nie znaleziono poprawnego ruchu", "No valid move found", "Не знайдено допустимого ходу"));
      return;
    case TDefenceOutcome::Found:
      break;
  }
  // Another problem is on the board, so nothing is animated and the status line is left alone.
  if (!shown) {
    ReportToProblemNotShown(run, result);
    return;
  }
  SetStatusText(DefenceResultText(result, run.m_pBoard));
  // A stopped run still shows the move it found. Clearing the flag now, ahead of the animation,
  // means it is already off when the callback below reaches ContinueMainVariantPlay.
  if (cancelled || result.m_bStoppedByUser) EndMainVariantPlay();
  // The warning also stays away during a regression run.
  if (result.m_bNoRegisterData && !cancelled && WatchedThreads().m_bRegressionRunning.load() == 0)
    ShowMessageBox(g_MainWindow,
                   T("Brak danych w rejestrze tymczasowym.\n\nPrezentowana obrona czarnych może być niepoprawna.",
                     "No data in temporary register.\n\nDefence by black that will be presented may be incorrect.",
                     "Немає даних у тимчасовому реєстрі.\n\nПоказаний захист чорних може бути неправильним."),
                   CaptionWarning(), MB_ICONINFORMATION);
  // Only the first move is played, even when several were found. Whether the play goes on is
  // decided in the callback, since the repetition test needs the board as it stands after the
  // move.
  AnimateMoveOnShownBoard(problem->m_nId, run.m_pBoard, result.m_vMoves.front(), [](TChessboard* after) {
    if (RepeatsPositionOfAnalysedLine(after))
      StopOnRepetition();
    else
      ContinueMainVariantPlay();
  });
}

}  // namespace

// Prepares a run from two closures: one does the analysis and fills the result, the other reads it
// for the report. BeginWindowAnalysis is matched by EndWindowAnalysis in the report, or by
// AbandonWindowAnalysis when the run does not start.
void StartDefenceAnalysis(TChessProblem* problem, TChessboard* board, bool quick) {
  BeginWindowAnalysis(problem);
  problem->m_pfnDroppedReply = &RefutationFoundCallback;
  auto run = NewAnalysisThreadRun(TAnalysisThreadKind::Defence, problem, board);
  // Shared by both closures, so the result outlives this function and stays valid until the last
  // of them is gone.
  auto result = std::make_shared<TDefenceAnalysisResult>();
  TDefenceAnalysisOptions options;
  options.m_bQuick = quick;
  // Read once at the start and copied into the work closure with the other options, so a later
  // click does not change a run under way.
  options.m_bStoreMayAnswer = WindowState().m_bStartButtonCornerClick != 0;
  // The closure below keeps the number and not the pointer, so asking for the text found so far
  // never touches the problem itself.
  const std::int32_t id = problem->m_nId;
  options.m_fnRefutationsReported = [id] { return !FoundSoFarText(id).empty(); };
  run->m_fnWork = [result, options](TAnalysisThreadRun& self) {
    *result = RunDefenceAnalysis(self.m_pProblem, self.m_pBoard, options);
  };
  run->m_fnReport = [result](TAnalysisThreadRun& self) { ReportDefence(self, *result); };
  // The run is moved away here, so its closures must be in place before this line and it cannot be
  // used after it.
  if (!StartAnalysisThreadRun(std::move(run), board->m_usRootPlies)) AbandonWindowAnalysis(problem);
}
