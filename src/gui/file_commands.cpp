#include "gui/file_commands.h"

#include <QMainWindow>
#include <cstring>
#include <exception>
#include <map>
#include <set>

#include "board/chess_exception.h"
#include "board/reachable_material.h"
#include "gui/busy_state.h"
#include "gui/collection_access.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/inplace_edits.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/solving_commands.h"
#include "gui/status_text.h"
#include "gui/variants.h"
#include "gui/window_engine_host.h"
#include "gui/window_state.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "problem/position_legality.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"
#include "problem/problem_relocalisation.h"

namespace {

std::string T(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

std::string CaptionAnErrorOccurred() { return T("Wystąpił błąd", "An error occurred", "Сталась помилка"); }

// Asks before the collection changes under running solves; false when the
// user keeps them. With waitForEnd the solves and the regression test are
// also waited for.
bool StopSolvesFirst(bool includeRegression, bool waitForEnd) {
  const bool running =
      IsAnyProblemBusy() ||
      (includeRegression && (WatchedThreads().m_bRegressionRunning || WatchedThreads().m_bRegressionThreadBusy));
  if (!running) return true;
  if (ShowMessageBox(g_MainWindow,
                     T("Wszystkie trwające wątki szukania mata zostaną zatrzymane.\nCzy chcesz kontynuować?",
                       "All pending threads of mate search will be stopped.\nDo you want to continue?",
                       "Усі потоки пошуку мату буде зупинено.\nБажаєте продовжити?"),
                     CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (includeRegression) WatchedThreads().m_bRegressionRunning = 0;
  StopAllSolving();
  if (waitForEnd)
    while (IsAnyProblemBusy() || WatchedThreads().m_bRegressionRunning || WatchedThreads().m_bRegressionThreadBusy) {
      PumpPendingMessages();
      SleepMilliseconds(100);
    }
  return true;
}

void ClearRedoAndHistory() {
  {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves.clear();
  }
  EditHistoryState().m_ProblemHistory.clear();
  EditHistoryState().m_nProblemHistoryPos = -1;
}

// Shows the collection's first problem after a load.
void ShowFirstProblem() {
  g_CurrentProblem = g_ProblemFile.m_mapProblems.begin();
  TChessProblem* problem = CurrentProblemOrNull();
  if (!problem) {
    g_ShownBoard = nullptr;
    return;
  }
  PushProblemHistory(problem->m_nId);
  LoadProblemIntoEditor(false);
  TChessboard* board = problem->m_pCurrentBoard ? problem->m_pCurrentBoard : problem->m_pStartBoard;
  ShowBoard(board, false, false);
  try {
    if (problem->m_nType == PROBLEM_MOVE_TASK)
      CheckPositionLegality(g_ShownBoard, true);
    else
      SetupStartPosition(g_ShownBoard, g_ShownBoard->m_usRootPlies, true);
    if (g_Settings.ShowMainVariant) ShowMainVariant(false, true, false, true);
  } catch (const std::exception&) {
    // A position the reader let through is shown as it is.
  }
}

// The first problem of the collection (ascending id) whose start squares
// equal the board's, other than `except`.
TChessProblem* FindSamePositionProblem(const TChessboard* board, const TChessProblem* except) {
  for (auto& entry : g_ProblemFile.m_mapProblems) {
    TChessProblem* other = entry.second;
    if (!other || other == except) continue;
    if (std::memcmp(other->m_pStartBoard->m_ucSquares, board->m_ucSquares, 64) == 0) return other;
  }
  return nullptr;
}

std::uint16_t MovesOf(const TChessProblem* problem) { return static_cast<std::uint16_t>((problem->m_nPlies + 1) / 2); }

// Reads another collection for append and remove; null (after the message)
// when it cannot be read.
bool ReadOtherCollection(const std::string& path, TChessProblemFile& other) {
  try {
    other.m_Settings = CurrentEngineSettings();
    ReadProblemFileInto(path, other, false);
    return true;
  } catch (const std::exception& error) {
    ShowMessageBox(g_MainWindow, error.what(), CaptionAnErrorOccurred(), MB_ICONWARNING);
    return false;
  }
}

// The first five steps shared by append and remove: the other collection
// read, and the id of the problem shown (-1: none); false when the command
// ends there.
bool ReadOtherFile(TChessProblemFile& other, std::int32_t& shownId) {
  if (!StopSolvesFirst(false, false)) return false;
  if (AskSaveChanges(false) != ASK_GO_ON) return false;
  const std::string path = OpenFileDialog("cp");
  if (path.empty()) return false;
  ClearRedoAndHistory();
  if (!ReadOtherCollection(path, other)) return false;
  const TChessProblem* shown = CurrentProblemOrNull();
  shownId = shown ? shown->m_nId : -1;
  return true;
}

// The shown problem looked up again by its id.
void ReselectShownProblem(std::int32_t id) {
  auto it = g_ProblemFile.m_mapProblems.find(id);
  g_CurrentProblem = it;
}

// How a save ended. Declined: the user chose not to write, which lets the
// command that asked go on; Cancelled: the user stopped the save, which
// stops that command too, without an error.
enum class TSaveOutcome : std::uint8_t { Written, Declined, Cancelled, Failed };

// Asked when another program wrote the collection's file since it was read:
// Yes overwrites it, No saves under another name, Cancel does not save.
int AskAboutChangedFile(const std::string& path) {
  return ShowMessageBox(
      g_MainWindow,
      T("Plik ", "File ", "Файл ") + path +
          T(" został zmieniony przez inny program od czasu jego odczytu.\n\nTak: nadpisz go kolekcją widoczną "
            "tutaj\nNie: zapisz pod inną nazwą\nAnuluj: nie zapisuj",
            " has been changed by another program since it was read.\n\nYes: overwrite it with the collection "
            "shown here\nNo: save under another name\nCancel: do not save",
            " було змінено іншою програмою після його зчитування.\n\nТак: перезаписати його збіркою, показаною "
            "тут\nНі: зберегти під іншим ім'ям\nСкасувати: не зберігати"),
      CaptionQuestion(), MB_YESNOCANCEL | MB_ICONWARNING);
}

TSaveOutcome SaveShownCollectionAs();

// The save of Ctrl+S. overwriteAgreed: the user has already agreed to write
// over the file (Save As to an existing name), so it is not asked again.
TSaveOutcome SaveShownCollection(bool overwriteAgreed) {
  try {
    // Step 1: ask before saving a position that the collection holds already.
    if (TChessProblem* shown = CurrentProblemOrNull()) {
      if (const TChessProblem* same = FindSamePositionProblem(shown->m_pStartBoard, shown)) {
        const std::string line =
            std::to_string(same->m_nId) + ". #" + std::to_string(MovesOf(same)) + " " + same->m_wsDescription;
        if (ShowMessageBox(g_MainWindow,
                           T("Ta sama pozycja istnieje już w tym pliku jako problem:\n",
                             "The same position already exists in this file as the following problem:\n",
                             "Така сама позиція вже є в цьому файлі як задача:\n") +
                               line +
                               T("\n\nCzy mimo to chcesz zapisać zmiany?", "\n\nDo you want to save changes anyway?",
                                 "\n\nВсе одно зберегти зміни?"),
                           CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) != IDYES)
          return TSaveOutcome::Declined;
      }
    }
    // A collection never holds men that no game can bring about: the reader
    // would refuse the file.
    for (const auto& [id, problem] : g_ProblemFile.m_mapProblems) {
      if (!problem) continue;
      if (const std::string reason = UnreachableMaterialReason(problem->m_pStartBoard->m_ucSquares); !reason.empty()) {
        ShowMessageBox(g_MainWindow, T("Problem ", "Problem ", "Задача ") + std::to_string(id) + ": " + reason,
                       CaptionError(), MB_ICONWARNING);
        return TSaveOutcome::Failed;
      }
    }
    // Step 2: a collection without a file is saved under a new name.
    if (g_ProblemFile.m_wsPath.empty()) return SaveShownCollectionAs();
    // Another program's version of the file is never replaced unasked: the
    // backup of one save is gone with the next.
    g_ProblemFile.m_Settings = CurrentEngineSettings();
    if (!overwriteAgreed && IsCollectionFileChanged(g_ProblemFile.m_wsPath, g_ProblemFile)) {
      const int answer = AskAboutChangedFile(g_ProblemFile.m_ReadState.m_sPath);
      if (answer == IDNO) return SaveShownCollectionAs();
      if (answer != IDYES) return TSaveOutcome::Cancelled;
    }
    // Steps 3 to 5: write the file, reload the shown problem and close the in-place editors.
    SaveCollectionFile();
    LoadProblemIntoEditor(false);
    CloseDescriptionEditor(false);
    CloseCommentEditor(false);
    InvalidateMainWindow(false);
    return TSaveOutcome::Written;
  } catch (const std::exception&) {
    ShowMessageBox(g_MainWindow, T("Błąd zapisu pliku", "Error writing to file", "Помилка запису у файл"),
                   CaptionError(), MB_ICONWARNING);
    return TSaveOutcome::Failed;
  }
}

TSaveOutcome SaveShownCollectionAs() {
  const std::string name = SaveFileDialog("cp");
  if (name.empty()) return TSaveOutcome::Cancelled;
  // An existing file is replaced only when the user agrees.
  if (IsExistingFile(name) && ShowMessageBox(g_MainWindow,
                                             T("Plik już istnieje. Czy chcesz go nadpisać?",
                                               "The file already exists. Do you want to overwrite it?",
                                               "Файл уже існує. Ви хочете перезаписати його?"),
                                             CaptionQuestion(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return TSaveOutcome::Cancelled;
  SetProblemFilePath(name);
  const TSaveOutcome outcome = SaveShownCollection(true);
  if (outcome == TSaveOutcome::Written || outcome == TSaveOutcome::Declined) SetWindowTitleForPath(name);
  return outcome;
}

bool Saved(TSaveOutcome outcome) { return outcome == TSaveOutcome::Written || outcome == TSaveOutcome::Declined; }

}  // namespace

// Problem 1 with the two kings, no path, in setup mode: what an empty or
// unreadable collection leaves.
void MakeFallbackProblem() {
  g_ProblemFile.DeleteAllProblems();
  TChessProblem* problem = MakeTwoKingsProblem(1);
  {
    std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
    g_ProblemFile.m_mapProblems[1] = problem;
  }
  SetProblemFilePath("");
  g_CurrentProblem = g_ProblemFile.m_mapProblems.begin();
  PushProblemHistory(1);
  ShowBoard(problem->m_pStartBoard, false, false);
  LoadProblemIntoEditor(false);
  WindowState().m_bPositionFixed = 0;
}

void SetWindowTitleForPath(const std::string& path) {
  if (!g_MainWindow) return;
  const std::string title = path.empty() ? ProcessInfo().m_sWindowTitle : ProcessInfo().m_sWindowTitle + " - " + path;
  g_MainWindow->setWindowTitle(QString::fromUtf8(title.c_str()));
}

void AppendCollectionTip(std::string& text) {
  if (g_ProblemFile.m_mapProblems.size() < 10)
    text +=
        T("\nPrzykładowe kompozycje możesz znaleźć w pliku sample_problems.cp (Ctrl+O lub z menu: Plik->Otwórz "
          "plik...)",
          "\nYou can find sample compositions in file sample_problems.cp (Ctrl+O or from menu: File->Open file...)",
          "\nВи можете знайти зразки композицій у файлі sample_problems.cp (Ctrl+O або з меню: Файл->Відкрити "
          "файл...)");
  else
    text += T("\nMożesz przeszukiwać zawartość pliku używając Ctrl+F lub z menu: Problem -> Znajdź problem",
              "\nYou can search the contents of the file using Ctrl+F or from menu: Problem -> Find problem",
              "\nВи можете шукати вміст файлу за допомогою Ctrl+F або з меню: Проблема -> Знайти проблему");
}

std::string CollectionSummaryText() {
  const std::string n = std::to_string(g_ProblemFile.m_mapProblems.size());
  std::string text = g_LanguageId == 0 ? "Otwarty plik zawiera " + n + " problem(ów) szachowy(ch)"
                     : g_LanguageId == 2 ? "Відкритий файл містить " + n + " шахові завдання "
                                         : "The opened file contains " + n + " chess problem(s)";
  AppendCollectionTip(text);
  return text;
}

namespace {

// What the user chose about the shown problem's unsaved changes.
enum class TChangesChoice : std::uint8_t { GoOn, Discard, Cancel };

// Steps 1 to 5 of AskSaveChanges: asks, and saves on Yes; a No is left to
// the caller, which may still need the changes.
TChangesChoice AskAboutChanges(bool okCancelOnly) {
  // Step 1: nothing to ask when the shown problem is unchanged.
  if (!IsCurrentProblemChanged()) return TChangesChoice::GoOn;
  bool save = false;
  if (WindowState().m_pProblemListCombo) {
    save = true;  // Step 2: with the problem list open, save unasked.
  } else {
    // Step 4: ask whether to save; never discarded unasked, not even while
    // a regression test runs.
    const int answer =
        ShowMessageBox(g_MainWindow,
                       T("W bieżącym problemie są zmiany.\nCzy chcesz je zapisać?",
                         "There are changes in the current problem.\nDo you want to save them?",
                         "У поточній задачі є зміни.\nБажаєте їх зберегти?"),
                       CaptionQuestion(), (okCancelOnly ? MB_OKCANCEL : MB_YESNOCANCEL) | MB_ICONQUESTION);
    if (answer == IDCANCEL) return TChangesChoice::Cancel;
    save = answer == IDYES || answer == IDOK;
  }
  if (!save) return TChangesChoice::Discard;
  // Step 5: save, and report a failed save.
  const TSaveOutcome outcome = SaveShownCollection(false);
  if (Saved(outcome)) return TChangesChoice::GoOn;
  if (outcome == TSaveOutcome::Cancelled) return TChangesChoice::Cancel;
  ShowMessageBox(g_MainWindow, T("Błąd zapisu do pliku", "Error saving to file", "Помилка збереження у файл"),
                 CaptionError(), MB_ICONWARNING);
  return TChangesChoice::Cancel;
}

}  // namespace

int AskSaveChanges(bool okCancelOnly) {
  const TChangesChoice choice = AskAboutChanges(okCancelOnly);
  if (choice == TChangesChoice::Cancel) return ASK_CANCELLED;
  if (choice == TChangesChoice::GoOn) return ASK_GO_ON;
  // Step 6: discard: the replay list goes and the problem returns to the editor's copy.
  if (TChessProblem* problem = CurrentProblemOrNull()) {
    std::lock_guard<std::mutex> guard(EditHistoryState().m_RedoMovesMutex);
    EditHistoryState().m_RedoMoves[problem->m_nId].m_vEntries.clear();
  }
  const bool dropped = RevertCurrentProblemToEditorCopy();
  InvalidateMainWindow(true);
  return dropped ? ASK_NEW_PROBLEM_DROPPED : ASK_GO_ON;
}

void OpenProblemFile(const std::string& path, bool create) {
  // Steps 1 and 2. Changes the user does not keep are dropped with the old
  // collection once the new one is read: an open that fails or is given up
  // leaves them as they are.
  if (!StopSolvesFirst(true, true)) return;
  if (AskAboutChanges(false) == TChangesChoice::Cancel) return;
  // Step 3: the file name, asked for when none is given.
  std::string name = path;
  if (name.empty()) name = create ? SaveFileDialog("cp") : OpenFileDialog("cp");
  if (name.empty()) return;
  // Step 5: the user may keep an existing file; it is then opened unchanged.
  if (create) CreateCollectionFile(name, true);
  // Step 6: show that the file is being opened before reading it.
  SetStatusText(T("Otwieranie pliku...", "Opening file...", "Відкриття файлу..."));
  PumpPendingMessages();
  // Steps 8 to 10. The file is read beside the shown collection, which
  // stays whole until the new one is: the reader also adds to the known
  // tags, so they are kept too.
  TChessProblemFile loaded;
  loaded.m_Settings = CurrentEngineSettings();
  const std::set<std::string> knownTags = g_AllTags;
  try {
    ReadProblemFileInto(name, loaded, false);
  } catch (const std::exception& error) {
    // Step 11: a file that cannot be read leaves the shown collection and the known tags as they were.
    g_AllTags = knownTags;
    ShowMessageBox(g_MainWindow, error.what(), CaptionAnErrorOccurred(), MB_ICONWARNING);
    SetStatusText(T("Błąd otwarcia pliku", "Error opening file", "Помилка відкриття файлу"));
    InvalidateMainWindow(true);
    return;
  }
  // Steps 4 and 7: the old collection goes, with every box and record that
  // points into it.
  CloseDescriptionEditor(true);
  CloseCommentEditor(true);
  ClearRedoAndHistory();
  g_ShownBoard = nullptr;
  g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
  ResetFindResults();
  ClearEditStacks();
  MoveIntoProblemFile(std::move(loaded));
  g_ProblemFile.m_Settings = CurrentEngineSettings();
  AttachWindowHostToCollection();
  RebuildCollectionTagSet();
  SetProblemFilePath(name);
  ShowFirstProblem();
  SetWindowTitleForPath(name);
  SetComposedStatusText(CollectionSummaryText);
  // Step 12: an empty collection gets a problem to show.
  if (g_ProblemFile.m_mapProblems.empty()) MakeFallbackProblem();
  InvalidateMainWindow(true);
}

void NewProblemFile() { OpenProblemFile("", true); }

bool SaveProblemFile() { return Saved(SaveShownCollection(false)); }

bool SaveProblemFileAs() { return Saved(SaveShownCollectionAs()); }

void AppendProblemsFromFile() {
  TChessProblemFile other;
  std::int32_t shownId = -1;
  if (!ReadOtherFile(other, shownId)) return;
  // Step 6: append the problems whose position is new; note those that differ only in stipulation.
  std::set<std::int32_t> appended;
  std::map<std::int32_t, std::uint16_t> differing;
  for (auto it = other.m_mapProblems.begin(); it != other.m_mapProblems.end(); ++it) {
    TChessProblem* problem = it->second;
    if (!problem) continue;
    const TChessProblem* same = FindSamePositionProblem(problem->m_pStartBoard, nullptr);
    if (!same) {
      std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
      const std::int32_t id = g_ProblemFile.m_mapProblems.empty() ? 0 : g_ProblemFile.m_mapProblems.rbegin()->first + 1;
      problem->m_nId = id;
      g_ProblemFile.m_mapProblems[id] = problem;
      it->second = nullptr;  // now owned by the collection
      appended.insert(id);
    } else if (MovesOf(same) != MovesOf(problem)) {
      differing[same->m_nId] = MovesOf(problem);
    }
  }
  // Step 7: the report of what was appended.
  std::string text =
      T("Dołączone problemy: ", "Appended problems: ", "Додані задачі: ") + std::to_string(appended.size());
  if (!differing.empty()) {
    text += T("\nPonadto niektóre problemy różnią się tylko ilością ruchów (#n): \n",
              "\nMoreover some problems differ only by stipulation (#n): \n",
              "\nКрім того, деякі задачі відрізняються лише умовою (#n): \n");
    bool first = true;
    for (const auto& [id, moves] : differing) {
      if (!first) text += ", ";
      first = false;
      text += std::to_string(id) + " #" + std::to_string(MovesOf(g_ProblemFile.m_mapProblems[id])) + " vs. #" +
              std::to_string(moves);
    }
  }
  if (!appended.empty()) {
    text += T("\n\nCzy chcesz zapisać zmiany? (wybierz 'Nie', aby je odrzucić)",
              "\n\nDo you want to save changes? (select 'No' to reject them)",
              "\n\nБажаєте зберегти зміни? (виберіть «Ні», щоб відхилити їх)");
    // Step 8: save the merged collection, or take the appended problems out again.
    if (ShowMessageBox(g_MainWindow, text, CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      SaveProblemFile();
    } else {
      std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
      for (std::int32_t id : appended) {
        delete g_ProblemFile.m_mapProblems[id];
        g_ProblemFile.m_mapProblems.erase(id);
      }
    }
  } else {
    ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_OK | MB_ICONINFORMATION);
  }
  // Step 9: show the problem that was shown before.
  ReselectShownProblem(shownId);
  RefreshControls();
  InvalidateMainWindow(true);
}

void RemoveProblemsOfOtherFile() {
  TChessProblemFile other;
  std::int32_t shownId = -1;
  if (!ReadOtherFile(other, shownId)) return;
  const TChessProblem* shown = CurrentProblemOrNull();
  // Step 6: collect the problems with the same position; the shown problem is never removed.
  bool shownKept = false;
  std::map<std::int32_t, TChessProblem*> removed;
  for (auto& entry : other.m_mapProblems) {
    if (!entry.second) continue;
    TChessProblem* same = FindSamePositionProblem(entry.second->m_pStartBoard, nullptr);
    if (!same) continue;
    if (same == shown) {
      shownKept = true;
      continue;
    }
    std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
    g_ProblemFile.m_mapProblems.erase(same->m_nId);
    removed[same->m_nId] = same;
  }
  ReselectShownProblem(shownId);
  // Step 7: the report of what would be removed.
  std::string text =
      T("Usunięte problemy: ", "Removed problems: ", "Видалені задачі: ") + std::to_string(removed.size());
  if (shownKept)
    text += T("\nUwaga: bieżący problem nie może zostać usunięty.", "\nWarning: the current problem cannot be removed.",
              "\nУвага: поточну задачу не можна видалити.");
  bool keepRemoval = false;
  if (!removed.empty()) {
    text += T("\n\nCzy chcesz zapisać zmiany? (wybierz 'Nie', aby je odrzucić)",
              "\n\nDo you want to save changes? (select 'No' to reject them)",
              "\n\nБажаєте зберегти зміни? (виберіть «Ні», щоб відхилити їх)");
    keepRemoval = ShowMessageBox(g_MainWindow, text, CaptionQuestion(), MB_YESNO | MB_ICONQUESTION) == IDYES;
  } else {
    ShowMessageBox(g_MainWindow, text, CaptionInformation(), MB_OK | MB_ICONINFORMATION);
  }
  // Step 8: save without the removed problems, or keep them.
  if (keepRemoval) {
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) g_ProblemFile.KeepCommentsOfRemoved(*it->second);
    SaveProblemFile();
    for (auto& [id, problem] : removed) delete problem;
  } else {
    std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
    for (auto& [id, problem] : removed) g_ProblemFile.m_mapProblems[id] = problem;
  }
  // Step 9: show the problem that was shown before.
  ReselectShownProblem(shownId);
  RefreshControls();
  InvalidateMainWindow(true);
}
