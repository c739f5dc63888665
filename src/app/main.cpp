// Tessarine: the program's entry. The command line, when given, is the path
// of a collection to open.
#include <QApplication>

#include "board/search_hooks.h"
#include "gui/process_startup.h"
#include "search/search_layer_hooks.h"

int main(int argc, char** argv) {
  // Before any search context is made: every context takes this table.
  InstallSearchHooks(&SearchLayerHooks());
  QApplication application(argc, argv);
  return RunProgram(application);
}
