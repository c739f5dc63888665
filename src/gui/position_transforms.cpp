#include "gui/position_transforms.h"

#include <functional>
#include <mutex>
#include <string>

#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/position_edits.h"

namespace {

using TEditCheck = std::function<TPositionEditRefusal(const TChessboard*)>;

void ShowEditRefused(TPositionEditRefusal refusal) {
  const std::string text =
      refusal == TPositionEditRefusal::MAN_OFF_BOARD
          ? PickLanguageText("Operacja odrzucona: bierka znalazłaby się poza szachownicą.",
                             "The operation is refused: a man would leave the board.",
                             "Операцію відхилено: фігура опинилася б за межами шахівниці.")
          : PickLanguageText("Operacja odrzucona: pion stanąłby na 1. lub 8. linii.",
                             "The operation is refused: a pawn would stand on the 1st or 8th rank.",
                             "Операцію відхилено: пішак став би на 1-у чи 8-у горизонталь.");
  ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION);
}

void TransformShownProblem(const TEditCheck& check, const std::function<void(TChessProblem*)>& transform) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return;
  // Step 1: refuse while the position is analysed or a variant is shown.
  if (IsCurrentProblemBusy() || Presentation().m_ucMainVariantAfterSolve.load() != 0 ||
      Presentation().m_ucVariant.load() != 0) {
    ShowModificationRefused();
    return;
  }
  // A man lost or a pawn on an edge rank makes a position no one set up:
  // refused before any move is taken back.
  if (const TPositionEditRefusal refusal = check(problem->m_pStartBoard); refusal != TPositionEditRefusal::NONE) {
    ShowEditRefused(refusal);
    return;
  }
  // Step 2: every move played is taken back.
  if (g_ShownBoard != problem->m_pStartBoard) {
    if (!AskStartPositionOperation()) return;
    ShowBoard(problem->m_pStartBoard, false, true);
  }
  // Step 3: the replay list no longer fits the position.
  {
    std::lock_guard<std::mutex> lock(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.erase(problem->m_nId);
  }
  // Step 4: snapshot the start board for undo.
  PushEditSnapshot(problem->m_pStartBoard, true);
  RefreshControls();
  // Steps 5 and 6: transform, and show the setup verdict.
  transform(problem);
  if (!IsNotInSetupMode()) ShowSetupStatus();
  InvalidateMainWindow(true);
}

}  // namespace

int ShowModificationRefused() {
  return ShowMessageBox(g_MainWindow,
                        PickLanguageText("Trwa analiza - modyfikacja pozycji nie jest możliwa",
                                         "Analysis pending - position modification is not possible",
                                         "Триває аналіз - зміна позиції неможлива"),
                        CaptionInformation(), MB_ICONINFORMATION);
}

bool AskStartPositionOperation() {
  return ShowMessageBox(g_MainWindow,
                        PickLanguageText("Operacja zostanie wykonana na pozycji początkowej problemu. Czy chcesz "
                                         "kontynuować?",
                                         "Operation will be performed on a starting position of the problem. Do you "
                                         "want to continue?",
                                         "Операцію буде виконано на початковій позиції задачі. Бажаєте продовжити?"),
                        CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void ShiftShownProblem(int offset) {
  TransformShownProblem([offset](const TChessboard* board) { return ShiftRefusal(board, offset); },
                        [offset](TChessProblem* problem) { ShiftProblemPosition(problem, offset); });
}

void RotateShownProblem() { TransformShownProblem(RotationRefusal, RotateProblemPosition); }

void SwapShownProblemColours() {
  // A swap mirrors the ranks: every man keeps a square and no pawn reaches an edge rank.
  TransformShownProblem([](const TChessboard*) { return TPositionEditRefusal::NONE; }, SwapProblemColours);
}
