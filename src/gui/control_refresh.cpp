#include "gui/control_refresh.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMetaObject>

#include "gui/busy_state.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/menus.h"
#include "gui/problem_commands.h"
#include "gui/shown_board.h"
#include "platform/language.h"
#include "platform/process_affinity.h"
#include "platform/process_priority.h"
#include "problem/chess_problem.h"

namespace {

const char* MainVariantName(std::int32_t language) {
  return language == 0 ? "Wariant główny" : language == 2 ? "Основний варіант" : "Main variant";
}

void SetTooltipText(TControlTooltip which, const std::string& text) { g_ControlTooltips[which].m_sText = text; }

void RefreshOnGuiThread() {
  // Step 1.
  if (!g_WindowReady.load() || !g_Menus) return;
  // Step 2.
  ApplyLanguage();
  // Step 3.
  const std::uint32_t priority = GetProcessPriorityClass();
  g_ProcessPriorityClass.store(priority);
  CheckMainMenuItem(200, priority == HIGH_PRIORITY_CLASS || priority == REALTIME_PRIORITY_CLASS);
  CheckMainMenuItem(201, priority == ABOVE_NORMAL_PRIORITY_CLASS);
  CheckMainMenuItem(202, priority == NORMAL_PRIORITY_CLASS);
  CheckMainMenuItem(203, priority == BELOW_NORMAL_PRIORITY_CLASS);
  CheckMainMenuItem(204, priority == IDLE_PRIORITY_CLASS);
  // Step 4.
  TChessProblem* problem = CurrentProblemOrNull();
  const TChessboard* board = g_ShownBoard;
  if (!board || !problem) return;
  // Inputs.
  const bool busy = IsCurrentProblemBusy() || g_RegressionRunning.load();
  const std::uint8_t S = g_ShowMainVariantAfterSolve.load();
  const std::uint8_t H = g_VariantPresentation.load();
  const bool idle = !busy && S == 0 && H == 0;
  const bool moved = !busy && board != problem->m_pStartBoard;
  bool redoAvailable = false;
  {
    std::lock_guard<std::mutex> guard(g_RedoMovesMutex);
    auto it = g_RedoMoves.find(problem->m_nId);
    redoAvailable = it != g_RedoMoves.end() && !it->second.m_vEntries.empty();
  }
  const bool redo = !busy && redoAvailable;
  const bool white = (board->m_usPliesLeft & 1) != 0;
  const bool d0 = board->m_usPliesLeft == 0;
  const bool later = board->m_usPliesLeft < board->m_usRootPlies;
  const bool pausedAll =
      problem->m_nSearchStatus.load() == SEARCH_PAUSE && problem->m_shStatusTarget.load() == TARGET_ALL_THREADS;
  const bool changed = IsCurrentProblemChanged();
  const bool hasVariants = !problem->m_mapVariants.empty();
  const std::int32_t language = g_LanguageId.load();
  const bool hasMainVariant = problem->m_mapVariants.count(MainVariantName(language)) != 0;
  // Step 5.
  CheckMainMenuItem(195, problem->m_nType == PROBLEM_DIRECT_MATE);
  CheckMainMenuItem(196, problem->m_nType == PROBLEM_SELFMATE);
  EnableMainMenuItem(196, false);
  EnableMainMenuItem(197, false);
  // Step 6.
  EnableMainMenuItem(123, changed);
  EnableMainMenuItem(208, (idle && !g_EditUndoStack.empty()) || CanUndoEditWhileBusy());
  EnableMainMenuItem(209, (idle && !g_EditRedoStack.empty()) || CanRedoEditWhileBusy());
  for (int id : {137, 210, 211, 212, 213}) EnableMainMenuItem(id, idle);
  for (int id : {135, 136}) EnableMainMenuItem(id, idle && moved);
  for (int id : {214, 216}) EnableMainMenuItem(id, hasVariants);
  for (int id : {140, 677, 679}) EnableMainMenuItem(id, idle && white);
  for (int id : {288, 234}) EnableMainMenuItem(id, idle && white && !later);
  EnableMainMenuItem(141, idle && white && !moved);
  for (int id : {152, 153}) EnableMainMenuItem(id, idle && !white && !d0);
  EnableMainMenuItem(164, idle && !d0);
  EnableMainMenuItem(223, busy && !later);
  const bool running = busy || S != 0 || H != 0;
  EnableMainMenuItem(142, running);
  EnableMainMenuItem(143, running && !pausedAll && S != 2 && H != 2);
  EnableMainMenuItem(169, busy && !pausedAll && g_FollowedThread.load() != -1 && S != 2 && H != 2);
  EnableMainMenuItem(144, (pausedAll || S == 2 || H == 2) && running);
  for (int id : {158, 157}) EnableMainMenuItem(id, LastSearchFoundProblems());
  EnableMainMenuItem(150, idle && moved);
  EnableMainMenuItem(151, idle && redo);
  EnableMainMenuItem(176, idle && later);
  EnableMainMenuItem(146, g_CurrentProblem != g_ProblemFile.m_mapProblems.begin());
  EnableMainMenuItem(167, g_ProblemHistoryPos >= 1);
  EnableMainMenuItem(168, static_cast<std::int32_t>(g_ProblemHistory.size()) != g_ProblemHistoryPos + 1);
  EnableMainMenuItem(171, idle);
  EnableMainMenuItem(149, busy);
  for (int id : {177, 179, 194}) EnableMainMenuItem(id, idle);
  for (int id : {178, 193}) EnableMainMenuItem(id, S == 0 && H == 0 && (!busy || pausedAll));
  for (int id : {184, 215}) EnableMainMenuItem(id, idle);
  for (int id : {181, 182, 188, 206, 172, 189, 199, 173, 174, 205, 175}) EnableMainMenuItem(id, idle);
  for (int id : {270, 271}) EnableMainMenuItem(id, !busy && later && H == 0);
  for (int id : {274, 275}) EnableMainMenuItem(id, !busy && H == 0 && hasMainVariant);
  EnableMainMenuItem(278, H != 0);
  for (int id : {276, 277, 280}) EnableMainMenuItem(id, !busy && H == 0 && hasVariants);
  // Step 7: the texts are Polish in every language; the titles follow it.
  if (g_ControlTooltips[TT_PROGRESS_SIZE].m_bCreated) {
    SetTooltipText(TT_PLIES_ARROW, busy ? ""
                                        : "Kliknij u dołu/u góry, by zmniejszyć/zwiększyć ilość ruchów (w trybie "
                                          "ustawiania pozycji)");
    SetTooltipText(TT_PROGRESS_SIZE, busy ? "" : "Kliknij, aby zmienić rozmiar panelu postępu");
    SetTooltipText(TT_UNDO, moved ? "Cofnij ostatni ruch (prawy klawisz: kilka ruchów)" : "");
    SetTooltipText(TT_REDO, redo ? "Ponów wykonanie ruchu (prawy klawisz: kilka ruchów)" : "");
    SetTooltipText(TT_THREADS, busy ? ""
                                    : "Kliknij u dołu/u góry, by zmniejszyć/zwiększyć ilość wątków (dotyczy "
                                      "tylko analizy pierwszego ruchu)");
    SetTooltipText(TT_SETUP, busy ? "" : "Zacznij/zakończ ustawianie pozycji");
    SetTooltipText(TT_SAVE, changed ? "Zapisz zmiany do pliku" : "");
    if (g_ControlTooltips[TT_THREAD_PEEK].m_bCreated)
      SetTooltipText(TT_THREAD_PEEK, busy && problem->m_nThreads >= 2
                                         ? "Kliknij u dołu/u góry, aby zmienić podglądany wątek (A = losowo "
                                           "informacja z różnych wątków)"
                                         : "");
    std::string tags = language == 0 ? "Tagi" : language == 2 ? "Мітки" : "Tags";
    if (!problem->m_setTags.empty()) {
      tags += ": ";
      bool first = true;
      for (const std::string& tag : problem->m_setTags) {
        if (!first) tags += ", ";
        tags += tag;
        first = false;
      }
    }
    SetTooltipText(TT_TAG, tags);
    SetTooltipText(TT_MAIN_VARIANT, busy ? "" : "Oznacz jako wariant główny (prawy klawisz: menu kontekstowe)");
  }
  // Step 8.
  std::uint64_t processMask = 0, systemMask = 0;
  if (GetProcessAffinityMasks(processMask, systemMask))
    for (int i = 0; i < 64; ++i)
      if (QAction* item = MainMenuItem(2000 + i)) {
        item->setCheckable(true);
        item->setChecked((processMask >> i) & 1);
      }
  // Step 9.
  if (g_MainWindow && g_MainWindow->RemainingMovesCheckBox()) g_MainWindow->RemainingMovesCheckBox()->setVisible(busy);
}

}  // namespace

void RefreshControls() {
  if (!g_WindowReady.load()) return;
  if (IsGuiThread()) {
    RefreshOnGuiThread();
    return;
  }
  if (g_MainWindow)
    QMetaObject::invokeMethod(
        g_MainWindow, [] { RefreshOnGuiThread(); }, Qt::QueuedConnection);
}
