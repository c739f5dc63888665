/*
 * Asks for file paths through Qt dialogs and adds the tag blocks of a collection to g_AllTags.
 * Open and save requests both end in RunDialog, which lets an installed hook answer and only
 * without one shows a dialog, filtered by extension and started beside the open collection. An
 * empty path means the user cancelled, so the tag import stops there without a message. The hook
 * has its own mutex; insertions into the known tags are made under g_ProblemFileLock.
 */
#include "gui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "platform/code_page.h"
#include "platform/language.h"
#include "problem/problem_file.h"

namespace {

std::mutex g_HookMutex;
TFileDialogHook g_Hook;

// Lines of a collection are read in pieces of at most 65,534 bytes.
constexpr std::size_t kTagLineBytes = 65535;

std::string WithoutLeadingPoint(const std::string& extension) {
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

std::string RunDialog(bool save, const std::string& extension) {
  {
    // The hook runs with the mutex held, so it must not install another hook or ask for a dialog
    // itself: std::mutex is not recursive. The lock ends with this block and is not held while a
    // real dialog is open.
    std::lock_guard<std::mutex> guard(g_HookMutex);
    if (g_Hook) return g_Hook(save, extension);
  }
  const std::string e = WithoutLeadingPoint(extension);
  const QString filter = QString::fromStdString(FileDialogFilter(extension));
  // The dialogs start beside the open collection; the process's current
  // directory is never changed by a dialog.
  const QString folder = QString::fromStdString(FileDialogStartFolder());
  if (!save) return QFileDialog::getOpenFileName(g_MainWindow, QString(), folder, filter).toStdString();
  QFileDialog dialog(g_MainWindow, QString(), folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (e != "*") dialog.setDefaultSuffix(QString::fromStdString(e));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

// A line without its line feed (and the carriage return of a CR LF file).
std::string CutLine(const char* buffer) {
  std::string line(buffer);
  const std::size_t feed = line.find('\n');
  if (feed != std::string::npos) line.erase(feed);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool StartsWithTagMark(const std::string& line) { return line.compare(0, 3, "//#") == 0; }

}  // namespace

std::string FileDialogFilter(const std::string& extension) {
  const std::string e = WithoutLeadingPoint(extension);
  if (e == "*") return "All Files (*)";
  return QString::fromStdString(e).toUpper().toStdString() + " Files (*." + e + ")";
}

std::string FileDialogStartFolder() {
  if (g_ProblemFile.m_wsPath.empty()) return {};
  const QFileInfo collection(QString::fromStdString(g_ProblemFile.m_wsPath));
  const QString folder = collection.absolutePath();
  // A folder that no longer exists gives an empty result, the same as no open collection.
  return QFileInfo(folder).isDir() ? folder.toStdString() : std::string();
}

std::string OpenFileDialog(const std::string& extension) { return RunDialog(false, extension); }
std::string SaveFileDialog(const std::string& extension) { return RunDialog(true, extension); }

bool ImportTagsFromPath(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), &std::fclose);
  if (!file) {
    ShowMessageBox(g_MainWindow,
                   PickLanguageText("Błąd odczytu pliku.", "Error reading file.", "Помилка читання файлу."),
                   CaptionInformation(), MB_ICONINFORMATION);
    return false;
  }
  std::vector<char> buffer(kTagLineBytes);
  bool first = true;
  bool utf8 = false;
  // Reading runs one line ahead: haveLine tells whether buffer holds a line not yet handled. An
  // empty file skips the loop and still returns true.
  bool haveLine = std::fgets(buffer.data(), static_cast<int>(buffer.size()), file.get()) != nullptr;
  while (haveLine) {
    std::string line = CutLine(buffer.data());
    if (first) {
      // The first line alone decides the encoding: with "UTF-8" after optional blanks or tabs,
      // tags are kept as read, otherwise they are decoded from Windows-1250.
      const std::size_t start = line.find_first_not_of(" \t");
      utf8 = start != std::string::npos && line.compare(start, 5, "UTF-8") == 0;
      first = false;
    }
    haveLine = std::fgets(buffer.data(), static_cast<int>(buffer.size()), file.get()) != nullptr;
    if (line != "//#TAGS") continue;
    // The block runs while lines begin with "//#"; the line that ends it is
    // not examined further.
    while (haveLine) {
      line = CutLine(buffer.data());
      haveLine = std::fgets(buffer.data(), static_cast<int>(buffer.size()), file.get()) != nullptr;
      if (!StartsWithTagMark(line)) break;
      // The mark is cut off, so "//#Pin" gives "Pin". The lock is taken for one tag at a time, not
      // across file reads.
      const std::string tag = line.substr(3);
      std::lock_guard<TCriticalSection> guard(g_ProblemFileLock);
      g_AllTags.insert(utf8 ? tag : DecodeWindows1250(tag));
    }
  }
  return true;
}

void ImportTagsFromFile() {
  const std::string path = OpenFileDialog("cp");
  if (path.empty()) return;
  ImportTagsFromPath(path);
}

void SetFileDialogHook(TFileDialogHook hook) {
  std::lock_guard<std::mutex> guard(g_HookMutex);
  g_Hook = std::move(hook);
}
