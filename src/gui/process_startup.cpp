/*
 * Carries the program from its start to its end on the GUI thread. RunProgram first calls
 * InitializeProcess, which records the paths, checks for another instance, loads the options and
 * offers to resume an interrupted analysis; only then does it create the window, start its helpers
 * and enter the event loop. The steps share ProcessInfo() and g_Settings, so a step that reads a
 * setting has to come after LoadOptions. While events run, a timer calls PollCollectionChange to
 * notice outside changes to the open problem file. On the way out the startup thread is joined and
 * the tablebase closed before the window is destroyed.
 */
#include "gui/process_startup.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "gui/busy_state.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/program_log.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/startup_thread.h"
#include "gui/tablebase_lookup.h"
#include "gui/thread_levels.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "platform/private_profile.h"
#include "platform/process_priority.h"
#include "platform/process_status.h"
#include "platform/processors.h"
#include "platform/single_instance.h"
#include "platform/ticks.h"
#include "problem/problem_file.h"
#include "register/register_log_directory.h"
#include "session/auto_save.h"

namespace {

constexpr const char* INSTANCE_LOCK_NAME = "tessarine";

// The texts go in the order Polish, English, Ukrainian, as PickLanguageText takes them; swapped
// arguments would still compile and show the wrong language.
std::string CaptionByLanguage(const char* polish, const char* english, const char* ukrainian) {
  return PickLanguageText(polish, english, ukrainian);
}

// Step 2: the note of a second instance.
void CheckSingleInstance() {
  // The flag is the inverse of the lock's result: taking the lock gives 0 (first instance),
  // failing to take it gives 1.
  ProcessInfo().m_bSecondInstance = AcquireSingleInstanceLock(INSTANCE_LOCK_NAME) ? 0 : 1;
  if (!ProcessInfo().m_bSecondInstance) return;
  // Read straight from the options file because LoadOptions runs only later in InitializeProcess.
  // A missing entry counts as 2, so the note is shown by default.
  const auto warn =
      static_cast<std::uint8_t>(ReadProfileInt("chess", "WarnAboutSecondInstanceOfProgram", 2, OptionsIniPath()));
  g_Settings.WarnAboutSecondInstanceOfProgram = warn;
  // 0 and 1 keep the second instance silent, 2 and above show the note; m_bSecondInstance stays
  // set either way.
  if (warn <= 1) return;
  // The note falls back to Polish when no language is set yet.
  g_LanguageId.store(ReadProfileInt("chess", "LanguageId", 0, OptionsIniPath()));
  ShowMessageBox(
      nullptr,
      PickLanguageText(
          "Uwaga:\nPonieważ nie jest to pierwsza działająca obecnie instancja programu, zostanie ona otwarta w trybie "
          "tylko do odczytu plików .lichess (baza nie będzie uaktualniona o pozycje pobrane w trakcie działania tej "
          "instancji; p.też Opcje)\n\nPonadto należy zachować ostrożność podczas zapisywania pliku problemów (.cp) - "
          "choć instancje programu wykrywają zmiany spoza programu",
          "Note:\nSince it is not the first running instance of the program, it will be opened in read-only mode for "
          ".lichess files.\n\nAlso particular care should be taken while saving problem files (.cp) - although "
          "program instances warn and suggest sychronization/reload",
          "Примітка:\nОскільки це не перший запущений екземпляр програми, він відкриватиметься в режимі лише для "
          "читання для файлів .lichess.\n\nТакож слід бути особливо обережними під час збереження проблемних файлів "
          "(.cp) - хоча екземпляри програми попереджають і пропонують синхронізацію/перезавантаження"),
      CaptionByLanguage("Informacja", "Information", "Інформація"), MB_ICONINFORMATION);
}

// Step 3: the news text, fetched off the GUI thread and shown on it.
void FetchNewsInBackground(const std::string& host) {
  // An empty host turns the news off: no thread is started.
  if (host.empty()) return;
  // The thread is detached and may outlive this call, so it holds its own copy of the host instead
  // of the reference.
  std::thread([host] {
    const std::string text = FetchNewsText(host);
    // qApp is null when no application object exists, and then there is nothing to post the text
    // to.
    if (text.empty() || !qApp) return;
    // Queued, so the lambda runs on the thread of qApp, where message boxes are allowed. A text
    // that arrives before the event loop runs waits in the queue. The lambda copies text and host,
    // as the fetching thread may have ended by then.
    QMetaObject::invokeMethod(
        qApp,
        [text, host] {
          // The callback gets the caption first, while ShowMessageBox takes the message first.
          ReadNewsFile(text, host, [](const std::string& caption, const std::string& message) {
            ShowMessageBox(nullptr, message, caption, MB_ICONINFORMATION);
          });
        },
        Qt::QueuedConnection);
  }).detach();
}

// True while PollCollectionChange reports a change. The message box handles events while it waits
// for its answer, so the timer keeps ticking under it; without this flag each tick could open
// another box.
bool g_WatchBusy = false;

}  // namespace

void InitializeProcess(const std::string& workingDirectory, const std::string& commandLine,
                       const std::string& modulePath) {
  // The working directory first: every relative file, options.ini included,
  // lives there.
  RecordProcessPaths(workingDirectory, commandLine, modulePath);
  SetRegisterLogDirectory(ProcessInfo().m_sWorkingDirectory);
  ProcessInfo().m_MainThreadId = std::this_thread::get_id();
  CheckSingleInstance();
  // Step 4: start at below-normal priority.
  ProcessInfo().m_uPriorityClass = BELOW_NORMAL_PRIORITY_CLASS;
  SetProcessPriorityClass(BELOW_NORMAL_PRIORITY_CLASS);
  // Step 7: read the options and fetch the news.
  LoadOptions([](const std::string& caption, const std::string& text) {
    ShowMessageBox(nullptr, text, caption, MB_ICONINFORMATION);
  });
  // Has to follow LoadOptions, which supplies the host.
  FetchNewsInBackground(g_Settings.NewsHost);
  // Step 8: the threads a level gets from the cores of the machine.
  ProcessInfo().m_ullPhysicalCores = GetNumberOfProcessorCores(false, true);
  ProcessInfo().m_ullLogicalProcessors = GetNumberOfProcessorCores(true, true);
  // The starting value is one thread per physical core: 8 cores with 16 logical processors give 8
  // here, before the rule below is applied with the loaded MultithreadingLevels.
  ProcessInfo().m_ullThreadsPerLevel = ProcessInfo().m_ullPhysicalCores;
  ApplyMachineThreadRule(ProcessInfo().m_ullPhysicalCores, ProcessInfo().m_ullLogicalProcessors,
                         ProcessInfo().m_ullThreadsPerLevel, g_Settings.MultithreadingLevels);
  // Step 9: log the start, and a settings file that could not be read.
  WriteGuiLog("Program opened (%s)", ProcessInfo().m_sModulePath);
  // Zero means there was no read error; any other value is an errno code, turned into text by
  // strerror.
  if (const int error = SettingsFileReadError())
    WriteGuiLog("Settings file could not be read, default settings used and the file left unchanged (%s)",
                OptionsIniPath() + ": " + std::strerror(error));
  // Step 10: offer to resume an interrupted analysis.
  ProcessInfo().m_bResumeFromAutoSave = 0;
  // The resume flag is cleared just before, since this call writes it only after a Yes.
  CheckForInterruptedAnalysis();
  // Step 11: no problem shown yet; seed the random numbers.
  g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
  std::srand(GetTickCount());
}

void CheckForInterruptedAnalysis() {
  // Steps 1 to 3: the auto-save that its INI file describes, of a process
  // that no longer runs it (also one killed before its pending file took
  // the auto-save's name).
  const TAutoSaveOffer offer = FindInterruptedAutoSave();
  if (!offer.m_bInterrupted) return;
  // Step 4: tell where the partial solution lies.
  const std::string caption = CaptionByLanguage("Informacja", "Information", "Інформація");
  const std::string head =
      "The last program analysis seems to have been closed forcibly.\n\nPartial solution data is available in file\n" +
      ProcessInfo().m_sAutoSaveTmpRegPath +
      "\n(you can load it using menu 'Advanced->Read temporary register from file' and restart analysis)\n\n";
  // Resuming is offered only when the problem file still exists; otherwise the user is just told
  // where the data lies and the flag stays 0.
  if (offer.m_bProblemFileExists) {
    // The flag becomes 1 only if the user says Yes and PrepareAutoSaveForResume succeeds; a No
    // leaves the auto-save unprepared.
    if (ShowMessageBox(nullptr, head + "Do you want to use it automatically and resume interrupted analysis?", caption,
                       MB_ICONQUESTION | MB_YESNO) == IDYES)
      ProcessInfo().m_bResumeFromAutoSave = PrepareAutoSaveForResume() ? 1 : 0;
  } else {
    ShowMessageBox(nullptr,
                   head +
                       "If this data is not needed, you can delete this file manually to prevent displaying this "
                       "information again.",
                   caption, MB_ICONINFORMATION);
  }
}

void PollCollectionChange() {
  if (g_WatchBusy) return;
  // Nothing is reported while a solve, an analysis, an animation or a
  // regression test runs; the next look after it ends reports it.
  if (WatchedThreads().m_bSolveThreadActive || WatchedThreads().m_nPositionAnalysis > 0 ||
      WatchedThreads().m_nDefenceAnalysis > 0 || WatchedThreads().m_nMoveAnimations > 0 ||
      WatchedThreads().m_bRegressionRunning || WatchedThreads().m_bRegressionThreadBusy)
    return;
  // Tested only after the checks above, so a change made during a solve is first looked for at a
  // later tick.
  if (!g_ProblemFile.TestForOutsideChange()) return;
  // Set before the box opens and cleared at the end. A return added in between must clear it too,
  // or no later tick would look again.
  g_WatchBusy = true;
  const std::string caption = CaptionByLanguage("Informacja", "Information", "Інформація");
  // With unsaved edits no reload is offered, since it would discard them; the user is only advised
  // to save under another name first.
  if (IsCurrentProblemChanged()) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText(
                       "Plik został zmodyfikowany przez zewnętrzną aplikację\n\nZalecane jest jego ponowne otwarcie\n\n"
                       "Niezapisane zmiany zostaną utracone.\nJeśli chcesz je zachować, zalecane jest zapisane do "
                       "innego pliku (Plik... Zapisz jako)",
                       "The opened file has been changed by an external application.\n\nIt is strongly recommended to "
                       "reopen it (close and open it again)\n\nAny unsaved changes will be lost.\nIf you want to save "
                       "them, it is recommended to save to another file (File... Save As).",
                       "Відкритий файл було змінено зовнішньою програмою.\n\nНастійно рекомендуємо відкрити його "
                       "повторно (закрити і знову відкрити)\n\nУсі незбережені зміни буде втрачено.\nЯкщо ви хочете "
                       "зберегти їх, рекомендується зберегти в інший файл (Файл... Зберегти як)."),
                   caption, MB_ICONWARNING);
  } else if (ShowMessageBox(g_MainWindow,
                            PickLanguageText(
                                "Plik został zmodyfikowany przez zewnętrzną aplikację\n\nZalecane jest jego ponowne "
                                "otwarcie\n\nCzy chcesz go teraz otworzyć ponownie?",
                                "The opened file has been changed by an external application.\n\nIt is strongly "
                                "recommended to reopen it (close and open it again)\n\nDo you want to reload the file?",
                                "Відкритий файл було змінено зовнішньою програмою.\n\nНастійно рекомендуємо відкрити "
                                "його повторно (закрити і знову відкрити)\n\nПерезавантажити файл?"),
                            CaptionByLanguage("Pytanie", "Question", "Питання"), MB_ICONQUESTION | MB_YESNO) == IDYES) {
    // Still under g_WatchBusy, so ticks handled during the reload are ignored.
    ReloadProblemFile();
  }
  g_WatchBusy = false;
}

void StartCollectionWatch(TMainWindow* window) {
  // The window owns the timer, so the watch ends when the window is destroyed.
  auto* timer = new QTimer(window);
  // In milliseconds: four looks a second.
  timer->setInterval(250);
  QObject::connect(timer, &QTimer::timeout, window, [] {
    // Ticks before the window is ready are skipped, so no box appears over an unfinished window.
    if (PaintSync().m_bWindowReady) PollCollectionChange();
  });
  timer->start();
}

void FinishProcess() {
  // Step 18: log the close.
  WriteGuiLog("Program close (%s)", ProcessInfo().m_sModulePath);
}

int RunProgram(QApplication& application) {
  const QStringList arguments = application.arguments();
  // Argument 0 is the program itself and is dropped: "prog a.cp b" gives "a.cp b", and no
  // arguments give an empty string.
  const std::string commandLine = arguments.size() > 1 ? arguments.mid(1).join(' ').toUtf8().toStdString() : "";
  InitializeProcess(QDir::currentPath().toUtf8().toStdString(), commandLine,
                    QCoreApplication::applicationFilePath().toUtf8().toStdString());
  // Needs the address from the options, so it follows InitializeProcess; it precedes the window,
  // which is created with the tablebase already opened.
  OpenWindowTablebase(g_Settings.TablebaseAddress);
  int result = 0;
  {
    // Steps 12 to 16: show the window and start its background threads.
    TMainWindow window;
    // The inner block bounds the window's life: it is destroyed before FinishProcess logs the
    // close.
    window.show();
    StartStartupThread(&window);
    StartCollectionWatch(&window);
    // Step 17: run the events until the window closes.
    result = application.exec();
    // The startup thread was given a pointer to the window, so it has to end while the window
    // still exists.
    JoinStartupThread();
    // Query threads end now, without waiting for the network.
    CloseWindowTablebase();
  }
  FinishProcess();
  // The event loop's exit code becomes the result of the program run.
  return result;
}
