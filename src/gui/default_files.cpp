/*
 * Locates the files that come with the program and passes them on: the sample collection to the
 * program itself, the readme and the help picture to a desktop viewer. Lookups go through
 * FindDefaultFile, and the commands that open a file report a miss in a box. Two hooks kept here
 * as globals take the place of the desktop and of the process start while they are set. The
 * hovered position goes another way: it is written to a file first, and a second instance is
 * started on that file.
 */
#include "gui/default_files.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "gui/file_commands.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/problem_commands.h"
#include "gui/progress_panel.h"
#include "gui/settings_file.h"
#include "platform/file_utilities.h"
#include "platform/language.h"
#include "problem/chess_problem.h"

namespace {

TLocalFileHook g_LocalFileHook;
TNewInstanceHook g_NewInstanceHook;

// The overload with an error code does not throw, so a path that is missing or cannot be examined
// simply counts as no file, and so does a directory.
bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The folder of the executable; empty when it is not known.
std::string ProgramFolder() {
  const std::filesystem::path module(ProcessInfo().m_sModulePath);
  return module.has_parent_path() ? module.parent_path().string() : std::string();
}

void ReportMissingFile(const std::string& name) {
  const std::string where = ProcessInfo().m_sWorkingDirectory + (ProgramFolder().empty() ? "" : "\n" + ProgramFolder());
  ShowMessageBox(g_MainWindow,
                 PickLanguageText("Nie znaleziono pliku ", "File not found: ", "Файл не знайдено: ") + name +
                     PickLanguageText("\nSzukano w:\n", "\nLooked in:\n", "\nШукали в:\n") + where,
                 CaptionError(), MB_ICONWARNING);
}

bool ShowLocalFile(const std::string& name) {
  const std::string path = FindDefaultFile(name);
  if (path.empty()) {
    ReportMissingFile(name);
    return false;
  }
  // An empty std::function tests false, so without a hook the desktop gets the path.
  const bool started = g_LocalFileHook ? g_LocalFileHook(path)
                                       : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  if (!started)
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Nie udało się uruchomić programu, który pokaże plik ",
                                    "No program could be started to show the file ",
                                    "Не вдалося запустити програму для показу файлу ") +
                       path,
                   CaptionError(), MB_ICONWARNING);
  return started;
}

}  // namespace

std::string FindDefaultFile(const std::string& name) {
  const std::string here = ProcessInfo().m_sWorkingDirectory + "/" + name;
  if (IsFile(here)) return here;
  const std::string folder = ProgramFolder();
  if (!folder.empty() && IsFile(folder + "/" + name)) return folder + "/" + name;
  return {};
}

std::string DefaultProblemFilePath() { return ProcessInfo().m_sWorkingDirectory + "/duZedevAzezirur.cp"; }

std::string SampleProblemFilePath() {
  const std::string found = FindDefaultFile(SAMPLE_COLLECTION_NAME);
  // The fallback is a path where the lookup has just found no file, so callers must not take a
  // non-empty answer as proof that the file exists.
  return found.empty() ? ProcessInfo().m_sWorkingDirectory + "/" + SAMPLE_COLLECTION_NAME : found;
}

void OpenSampleProblemFile() {
  const std::string path = FindDefaultFile(SAMPLE_COLLECTION_NAME);
  if (path.empty()) {
    ReportMissingFile(SAMPLE_COLLECTION_NAME);
    return;
  }
  OpenProblemFile(path, false);
}

bool OpenReadme() { return ShowLocalFile(README_NAME); }

bool OpenQuickStartHelp() { return ShowLocalFile(QUICK_START_PICTURE_NAME); }

void SetLocalFileHook(TLocalFileHook hook) { g_LocalFileHook = std::move(hook); }

void SetNewInstanceHook(TNewInstanceHook hook) { g_NewInstanceHook = std::move(hook); }

bool StartNewInstance(const std::string& path) {
  if (g_NewInstanceHook) return g_NewInstanceHook(path);
  // The path travels as one list element, so spaces in it do not split it. The detached process
  // goes on running when this one exits.
  return QProcess::startDetached(QString::fromUtf8(ProcessInfo().m_sModulePath.c_str()),
                                 QStringList{QString::fromUtf8(path.c_str())},
                                 QString::fromUtf8(ProcessInfo().m_sWorkingDirectory.c_str()));
}

void ShowPositionInNewInstance() {
  // May be null. It is dereferenced below only after the text proved non-empty, which relies on
  // HoveredItemProblemText giving an empty text for a null problem.
  const TChessProblem* problem = CurrentProblemOrNull();
  // Without a hovered item there is no position to show.
  const std::string text = HoveredItemProblemText(problem);
  if (text.empty()) return;
  // For problem 17 this starts as "17_".
  std::string path = std::to_string(problem->m_nId) + "_";
  const std::string content = "1 " + text;
  // A file that cannot be written starts nothing, as a viewer that is missing.
  if (!WriteTempProblemFile(path, &content, g_Settings.CommentCompatibilityMode != 0,
                            ProcessInfo().m_sWorkingDirectory))
    return;
  StartNewInstance(path);
}
