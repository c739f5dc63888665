// Tessarine: the program's entry. The command line, when given, is the path
// of a collection to open.
#include <QApplication>

#include <filesystem>

#include "board/search_hooks.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "gui/process_startup.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "platform/atomic_file.h"
#include "precalc/extended_type_generation.h"
#include "precalc/precalc_files.h"
#include "search/search_layer_hooks.h"

int main(int argc, char** argv) {
  // A save beyond the file-size limit then fails and says so, instead of
  // ending the program with the user's unsaved edits.
  IgnoreFileSizeSignal();
  // Before any search context is made: every context takes this table.
  InstallSearchHooks(&SearchLayerHooks());
  // Precalculated data load on demand from the start folder's data folder.
  InstallPrecalcLoader((std::filesystem::current_path() / PRECALC_FOLDER_NAME).string());
  InstallExtendedPrecalcLoader((std::filesystem::current_path() / CUSTOM_PRECALC_FOLDER_NAME).string());
  InstallForcedMateLayerHooks();
  InstallHeuristicsLayerHooks();
  QApplication application(argc, argv);
  return RunProgram(application);
}
