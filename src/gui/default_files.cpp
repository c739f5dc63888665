#include "gui/default_files.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "gui/gui_state.h"
#include "gui/problem_commands.h"

namespace {

bool OpenLocalFile(const std::string& name) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8((g_WorkingDirectory + "/" + name).c_str())));
}

}  // namespace

std::string DefaultProblemFilePath() { return g_WorkingDirectory + "/duZedevAzezirur.cp"; }

std::string SampleProblemFilePath() { return g_WorkingDirectory + "/sample_problems.cp"; }

bool OpenReadme() { return OpenLocalFile("readme.txt"); }

bool OpenQuickStartHelp() { return OpenLocalFile("help.png"); }

bool StartNewInstance(const std::string& path) {
  return QProcess::startDetached(QString::fromUtf8(g_ModulePath.c_str()), QStringList{QString::fromUtf8(path.c_str())},
                                 QString::fromUtf8(g_WorkingDirectory.c_str()));
}

void ShowPositionInNewInstance() {
  // TODO(progress panel): the hovered item of the analysis line and its
  // position; without them there is nothing to show.
  ShowNotAvailableYet();
}
