// Tessarine: the program's entry. The command line, when given, is the path
// of a collection to open.
#include <QApplication>

#include "gui/process_startup.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return RunProgram(application);
}
