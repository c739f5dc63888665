#include "gui/position_transforms.h"

#include <functional>
#include <mutex>

#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/shown_board.h"
#include "platform/language.h"
#include "problem/chess_problem.h"
#include "problem/position_edits.h"

namespace {

void TransformShownProblem(const std::function<void(TChessProblem*)>& transform) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || !g_ShownBoard) return;
  // Step 1.
  if (IsCurrentProblemBusy() || g_ShowMainVariantAfterSolve.load() != 0 || g_VariantPresentation.load() != 0) {
    ShowModificationRefused();
    return;
  }
  // Step 2: every move played is taken back.
  if (g_ShownBoard != problem->m_pStartBoard) {
    if (!AskStartPositionOperation()) return;
    ShowBoard(problem->m_pStartBoard, false, true);
  }
  // Step 3.
  {
    std::lock_guard<std::mutex> lock(g_RedoMovesMutex);
    g_RedoMoves.erase(problem->m_nId);
  }
  // Step 4.
  PushEditSnapshot(problem->m_pStartBoard, true);
  RefreshControls();
  // Steps 5 and 6.
  transform(problem);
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
  TransformShownProblem([offset](TChessProblem* problem) { ShiftProblemPosition(problem, offset); });
}

void RotateShownProblem() { TransformShownProblem(RotateProblemPosition); }

void SwapShownProblemColours() { TransformShownProblem(SwapProblemColours); }
