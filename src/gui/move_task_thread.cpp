// The engine's move in a move task: chosen on its thread, played on the
// shown board by the GUI thread.

#include <memory>

#include "board/move_text.h"
#include "gui/analysis_thread_runs.h"
#include "gui/analysis_threads.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/move_animation.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "session/analysis_run.h"
#include "session/move_task.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// The move as the status line and the boxes write it, its man and capture
// read from the board before it.
std::string MoveTaskText(const TChessboard* before, TMove move) {
  // `before` must still be the position before the move, since the man is read from the from
  // square. The mask keeps the index within 0 to 63.
  char text[MOVE_TEXT_SIZE];
  const TFigureCode man = before->m_ucSquares[move.m_ucFrom & 63];
  // A pawn that changes file onto an empty square captures en passant, such as e5 to d6 with d6
  // empty, so the target square alone cannot decide.
  const bool capture = before->m_ucSquares[move.m_ucTo & 63] != EMPTY ||
                       (KindOf(man) == KIND_PAWN && FileOf(move.m_ucFrom) != FileOf(move.m_ucTo));
  Move2String(move, text, man, capture);
  return text;
}

void ReportError(const TAnalysisThreadRun& run, bool shown) {
  // With the problem still on screen the error text is enough; otherwise the message below also
  // names the problem by number.
  if (shown) {
    ShowMessageBox(g_MainWindow, run.m_sError, T("Wystąpił błąd", "An error has occurred", "Сталася помилка"),
                   MB_ICONWARNING);
    return;
  }
  // A position the rules refuse, or another failure of the engine.
  const bool refused = run.m_bPositionRefused;
  const std::string text =
      T("Nie znaleziono ruchu na szachownicy problemu nr ",
        refused ? "No move found on chessboard of problem no " : "No move found on chessboard of problemm no ",
        "Не знайдено ходу на шахівниці задачі № ") +
      std::to_string(run.m_pProblem->m_nId) +
      T(" z powodu następującego błędu: ", " because of the following error: ", " через таку помилку: ") + run.m_sError;
  const std::string caption =
      refused ? T("Wątek zakończył się z błędem.", "A thread has completed with error.", "Потік завершився з помилкою.")
              : T("Wątek zakończył się z błędem", "The thread completed with error", "Потік завершився з помилкою");
  ShowMessageBox(g_MainWindow, text, caption, MB_ICONWARNING);
}

void ReportMoveTask(const TAnalysisThreadRun& run, const TMoveList& moves) {
  TChessProblem* problem = run.m_pProblem;
  // Both marks are cleared before any box or animation. A box is modal and would hold them set
  // until closed, and AnimateMoveOnShownBoard refuses to make the move while the problem is busy.
  SolvingState().m_bMoveTaskRunning.store(0);
  SetProblemBusy(false, problem->m_nId);
  RefreshControls();
  const bool shown = IsStillShown(run);
  if (run.m_bFailed) {
    ReportError(run, shown);
    SetStatusText("");
    InvalidateMainWindow(false);
    return;
  }
  const std::string id = std::to_string(problem->m_nId);
  // No move is not an error: if the problem is still shown the status line is just emptied,
  // otherwise a box names the problem.
  if (moves.Empty()) {
    if (!shown)
      ShowMessageBox(g_MainWindow,
                     T("Nie znaleziono ruchu na szachownicy problemu nr ",
                       "No move found on chessboard of problemm no ", "Не знайдено ходу на шахівниці задачі № ") +
                         id,
                     T("Wątek zakończył się.", "A thread has completed.", "Потік завершився."), MB_ICONWARNING);
    if (shown) SetStatusText("");
    InvalidateMainWindow(false);
    return;
  }
  // The first move of the list is the one reported and played; the full list is kept in
  // m_FoundKeyMoves only when the problem is still shown.
  const TMove move = moves.m_vMoves.front();
  const std::string text = MoveTaskText(run.m_pBoard, move);
  if (!shown) {
    ShowMessageBox(g_MainWindow, text,
                   T("Ruch wykonany na szachownicy problemu nr ", "Move made on chessboard of problem no ",
                     "Хід зроблено на шахівниці задачі № ") +
                       id,
                   MB_ICONINFORMATION);
    return;
  }
  SolvingState().m_FoundKeyMoves = moves.m_vMoves;
  SetStatusText(text);
  // No callback is passed, so nothing follows the move: a move task ends after one.
  AnimateMoveOnShownBoard(problem->m_nId, run.m_pBoard, move, nullptr);
}

}  // namespace

// Starts at most one move task at a time. The exchange is the last condition on purpose: it sets
// the running mark and tests the old value in one step, and a missing board or search context
// returns before the mark is touched.
void StartMoveTask(TChessProblem* problem) {
  TChessboard* board = g_ShownBoard;
  // The engine tries its moves on the board's slots: a navigation that
  // stayed on the problem may have let its start board's context go.
  if (board == nullptr || !EnsureSearchContext(board) || SolvingState().m_bMoveTaskRunning.exchange(1) != 0) return;
  SetCurrentProblemBusy(true);
  SetStatusText(T("...czekaj...", "...wait...", "...зачекайте..."));
  InvalidateMainWindow(true);
  SolvingState().m_FoundKeyMoves.clear();
  problem->StartRun();
  auto run = NewAnalysisThreadRun(TAnalysisThreadKind::MoveTask, problem, board);
  // Shared by the work and report functions, which both outlive this call; the list goes when the
  // last of them does.
  auto moves = std::make_shared<TMoveList>();
  moves->m_bUnique = 1;
  // The work only fills the list and touches no window state; everything visible waits for the
  // report.
  run->m_fnWork = [moves](TAnalysisThreadRun& self) {
    CheckPositionLegality(self.m_pBoard, true);
    ChooseMoveForMoveTask(self.m_pBoard, *moves);
  };
  run->m_fnReport = [moves](TAnalysisThreadRun& self) { ReportMoveTask(self, *moves); };
  // Once the run has started, ReportMoveTask is responsible for clearing the running and busy
  // marks.
  if (StartAnalysisThreadRun(std::move(run), OddStipulationPlies(problem))) return;
  // No run means no report, so both marks are taken back here; otherwise the next move task would
  // be refused.
  SolvingState().m_bMoveTaskRunning.store(0);
  SetCurrentProblemBusy(false);
}
