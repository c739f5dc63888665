#include "gui/file_dialogs.h"

#include <QFileDialog>
#include <QString>
#include <mutex>
#include <utility>

#include "gui/main_window.h"

namespace {

std::mutex g_HookMutex;
TFileDialogHook g_Hook;

std::string RunDialog(bool save, const std::string& extension) {
  {
    std::lock_guard<std::mutex> guard(g_HookMutex);
    if (g_Hook) return g_Hook(save, extension);
  }
  std::string e = extension;
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  QString filter =
      e == "*" ? QString("All Files (*)")
               : QString("%1 Files (*.%2)").arg(QString::fromUtf8(e.c_str()).toUpper(), QString::fromUtf8(e.c_str()));
  QString path = save ? QFileDialog::getSaveFileName(g_MainWindow, QString(), QString(), filter)
                      : QFileDialog::getOpenFileName(g_MainWindow, QString(), QString(), filter);
  return path.toUtf8().toStdString();
}

}  // namespace

std::string OpenFileDialog(const std::string& extension) { return RunDialog(false, extension); }
std::string SaveFileDialog(const std::string& extension) { return RunDialog(true, extension); }

void ImportTagsFromFile() {}

void SetFileDialogHook(TFileDialogHook hook) {
  std::lock_guard<std::mutex> guard(g_HookMutex);
  g_Hook = std::move(hook);
}
