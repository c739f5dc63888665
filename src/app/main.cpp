// Tessarine: the program's entry. The command line, when given, is the path
// of a collection to open.
#include <QApplication>

#include "board/search_hooks.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "gui/process_startup.h"
#include "platform/atomic_file.h"
#include "search/search_layer_hooks.h"

int main(int argc, char** argv) {
  // A save beyond the file-size limit then fails and says so, instead of
  // ending the program with the user's unsaved edits.
  IgnoreFileSizeSignal();
  // Before any search context is made: every context takes this table.
  InstallSearchHooks(&SearchLayerHooks());
  // Before any solve: the forced-mate levels' workers find their instances.
  InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes());
  QApplication application(argc, argv);
  return RunProgram(application);
}
