// The command dispatch of the main window: every menu item, accelerator,
// drawn button and popup-menu item arrives here by its numeric id, as it
// arrived at the window procedure the window stands for.
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <set>

#include "board/position_id.h"
#include "board/text_helpers.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/default_files.h"
#include "gui/edit_history.h"
#include "gui/file_commands.h"
#include "gui/file_dialogs.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/problem_navigation.h"
#include "gui/setup_mode.h"
#include "gui/shown_board.h"
#include "gui/solving_commands.h"
#include "gui/tray_affinity.h"
#include "platform/language.h"
#include "platform/process_priority.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

void SetPriority(std::uint32_t priorityClass) {
  // Raising the priority needs privileges; a refusal leaves the ticks on
  // the class the process really has.
  if (!SetProcessPriorityClass(priorityClass))
    ShowMessageBox(g_MainWindow,
                   T("Nie można ustawić tego priorytetu (wymaga uprawnień administratora).",
                     "This priority cannot be set (it needs administrator privileges).",
                     "Неможливо встановити цей пріоритет (потрібні права адміністратора)."),
                   CaptionInformation(), MB_ICONINFORMATION);
  RefreshControls();
}

void SwitchLanguage(std::int32_t language) {
  if (g_RegressionRunning) {
    ShowMessageBox(
        g_MainWindow,
        T("Nie można zmienić języka podczas trwania testu regresyjnego.",
          "Language cannot be changed during regression test.", "Мова не може бути змінена під час тесту регресії"),
        CaptionInformation(), MB_ICONINFORMATION);
    return;
  }
  g_LanguageId.store(language);
  InvalidateMainWindow(true);
  RefreshControls();
}

// Commands 195 and 196: the problem becomes a direct mate or a selfmate.
void SetProblemKind(std::uint8_t type) {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem || IsCurrentProblemBusy()) return;
  // Every move taken back.
  if (g_ShownBoard != problem->m_pStartBoard) ShowBoard(problem->m_pStartBoard, false, false);
  const std::uint8_t was = problem->m_nType;
  if (type == PROBLEM_DIRECT_MATE && was == PROBLEM_SELFMATE) {
    SetDirectMateMoves(problem, static_cast<std::uint16_t>(std::max(problem->m_nPlies / 2, 1)));
    problem->m_TemporaryRegister.Clear(0, 0);
  } else if (type == PROBLEM_SELFMATE && was == PROBLEM_DIRECT_MATE) {
    SetSelfmateMoves(problem, static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2));
    problem->m_TemporaryRegister.Clear(0, 0);
  }
  // TODO(global register): unused global registers are unloaded here.
  problem->m_nType = type;
  TChessboard* board = g_ShownBoard;
  const std::uint16_t plies = problem->m_nPlies;
  board->m_usRootPlies = board->m_usPliesLeft = type == PROBLEM_DIRECT_MATE
                                                    ? static_cast<std::uint16_t>(((plies + 1) / 2) * 2 - 1)
                                                    : static_cast<std::uint16_t>((plies & ~1u) + 1);
  InvalidateMainWindow(true);
  RefreshControls();
}

void ClearTemporaryRegister() {
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) return;
  if (IsCurrentProblemBusy() &&
      ShowMessageBox(g_MainWindow,
                     T("Rozwiązywanie problemu w toku. Czy na pewno chcesz opróżnić rejestr tymczasowy?",
                       "Analysis pending. Are you sure you want to delete temporary data from memory?",
                       "Вирішується проблема. Ви впевнені, що хочете очистити тимчасовий реєстр?"),
                     CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  problem->m_TemporaryRegister.Clear(0, 0);
  problem->m_mapSolvedPositionCosts.Clear();
}

// Command 183: the id of the shown position, copied and shown.
void ShowPositionId() {
  if (!g_ShownBoard) return;
  try {
    const std::string id = ToAlphanum6(TChessboardId(g_ShownBoard->m_ucSquares));
    std::string text = " Id: " + id +
                       (g_LanguageId == 0 ? "\n Id (jako unikalna nazwa pliku): " : "\n Id (as a unique file name): ") +
                       id + "." + CasePatternKey(id);
    if (g_HoveredProgressItem < 0) text += "\n FEN code: " + GetFenString(g_ShownBoard, false);
    CopyTextToClipboard(text);
    ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_ICONINFORMATION);
  } catch (const std::exception& error) {
    ShowMessageBox(g_MainWindow, error.what(), CaptionError(), MB_ICONWARNING);
  }
}

// Links open only as web addresses, in the desktop's browser.
void OpenLinkOfMenu() {
  if (g_LinkMenuIndex >= 5) return;
  const QUrl url(QString::fromUtf8(g_LinkUrls[g_LinkMenuIndex].c_str()), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https")) QDesktopServices::openUrl(url);
}

void GoToHistoryEntry(int step) {
  const std::int32_t position = g_ProblemHistoryPos + step;
  if (position < 0 || position >= static_cast<std::int32_t>(g_ProblemHistory.size())) return;
  g_ProblemHistoryPos = position;
  GoToProblem(g_ProblemHistory[static_cast<std::size_t>(position)], true, false, true);
}

}  // namespace

void TMainWindow::OnCommand(int id, int code) {
  (void)code;
  // Variant items of the marker menu.
  if (id >= 1900 && id <= 1999) {
    // TODO(problem-file commands): ShowVariant and its move labels.
    return;
  }
  if (id >= 2000 && id <= 2063) {
    ToggleAffinityItem(static_cast<std::uint16_t>(id - 2000));
    return;
  }
  if (id < 120 || id > 695) return;
  switch (id) {
    // File.
    case 120:
      OpenProblemFile(DefaultProblemFilePath(), false);
      return;
    case 121:
      OpenProblemFile(SampleProblemFilePath(), false);
      return;
    case 122:
    case 637:
      OpenProblemFile("", false);
      return;
    case 123:
    case 148:
    case 638:
      SaveProblemFile();
      return;
    case 124:
      SaveProblemFileAs();
      return;
    case 125:
      NewProblemFile();
      return;
    case 126:
      AppendProblemsFromFile();
      return;
    case 128:
      RemoveProblemsOfOtherFile();
      return;
    case 129:
      close();
      return;
    case 127:
    case 197:
    case 219:
      return;
    // Position.
    case 137:
      ToggleSetupMode();
      return;
    case 208:
      UndoEdit();
      return;
    case 209:
      RedoEdit();
      return;
    // Problem.
    case 195:
      SetProblemKind(PROBLEM_DIRECT_MATE);
      return;
    case 196:
      SetProblemKind(PROBLEM_SELFMATE);
      return;
    case 142:
      g_RegressionRunning = 0;
      StopSolving();
      return;
    case 145:
    case 688:
      GoToProblem(1, false, true, true);
      return;
    case 146:
    case 689:
      GoToProblem(-1, false, true, true);
      return;
    case 147:
    case 636:
      NewProblem();
      return;
    case 159:
    case 685:
      if (!g_ProblemFile.m_mapProblems.empty())
        GoToProblem(g_ProblemFile.m_mapProblems.begin()->first, true, true, true);
      return;
    case 160:
    case 686:
      if (!g_ProblemFile.m_mapProblems.empty())
        GoToProblem(g_ProblemFile.m_mapProblems.rbegin()->first, true, true, true);
      return;
    case 167:
      GoToHistoryEntry(-1);
      return;
    case 168:
      GoToHistoryEntry(+1);
      return;
    case 163:
      ImportTagsFromFile();
      return;
    // View.
    case 190:
      g_BoardFlipped = g_BoardFlipped ? 0 : 1;
      InvalidateMainWindow(true);
      return;
    // Advanced.
    case 177:
      ClearTemporaryRegister();
      return;
    case 183:
      ShowPositionId();
      return;
    case 218: {
      const std::string path = OpenFileDialog("*");
      if (!path.empty()) CheckFensOfFile(path);
      return;
    }
    // Priority.
    case 200:
      SetPriority(HIGH_PRIORITY_CLASS);
      return;
    case 201:
      SetPriority(ABOVE_NORMAL_PRIORITY_CLASS);
      return;
    case 202:
      SetPriority(NORMAL_PRIORITY_CLASS);
      return;
    case 203:
      SetPriority(BELOW_NORMAL_PRIORITY_CLASS);
      return;
    case 204:
      SetPriority(IDLE_PRIORITY_CLASS);
      return;
    // Help and language.
    case 198:
      OpenQuickStartHelp();
      return;
    case 187:
      OpenReadme();
      return;
    case 165:
      ShowThreadsHelp();
      return;
    case 285:
      SwitchLanguage(0);
      return;
    case 286:
      SwitchLanguage(1);
      return;
    case 287:
      SwitchLanguage(2);
      return;
    // Tray menu.
    case 300:
      showNormal();
      RemoveTrayIcon(this);
      show();
      return;
    case 310:
      CloseFromTray(this);
      return;
    // Analysis-line menu.
    case 252:
      ShowPositionInNewInstance();
      return;
    // Link menu.
    case 320:
      OpenLinkOfMenu();
      return;
    case 321:
      if (g_LinkMenuIndex < 5) CopyTextToClipboard(g_LinkUrls[g_LinkMenuIndex]);
      return;
    default:
      break;
  }
  // Commands whose subsystems come later are in the menus and say so; a
  // number that no table lists does nothing.
  static const std::set<int> kLaterCommands = {
      131, 132, 133, 134, 135, 136, 138, 139, 140, 141, 143, 144, 149, 150, 151, 152, 153, 154, 155, 156, 157,
      158, 161, 162, 164, 166, 169, 170, 171, 172, 173, 174, 175, 176, 178, 179, 180, 181, 182, 184, 185, 188,
      189, 192, 193, 194, 199, 205, 206, 207, 210, 211, 212, 213, 214, 215, 216, 223, 232, 233, 234, 250, 251,
      255, 256, 257, 258, 259, 270, 271, 274, 275, 276, 277, 278, 279, 280, 288, 290, 295, 296, 297, 298, 299,
      305, 325, 610, 612, 620, 630, 634, 639, 640, 653, 655, 673, 675, 677, 679, 680, 695};
  if (kLaterCommands.count(id)) ShowNotAvailableYet();
}
