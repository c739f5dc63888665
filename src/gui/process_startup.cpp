#include "gui/process_startup.h"

#include <QApplication>
#include <QDir>

#include "gui/gui_state.h"
#include "gui/main_window.h"

int RunProgram(QApplication& application) {
  const QStringList arguments = application.arguments();
  RecordProcessPaths(QDir::currentPath().toUtf8().toStdString(),
                     arguments.size() > 1 ? arguments.mid(1).join(' ').toUtf8().toStdString() : std::string(),
                     QCoreApplication::applicationFilePath().toUtf8().toStdString());
  TMainWindow window;
  window.show();
  return application.exec();
}
