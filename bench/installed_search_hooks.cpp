// The benchmarks run the engine as the program does: with the search
// layer's hook tables installed before anything is searched (make-move
// asks them too, perft included).

#include "board/search_hooks.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "search/search_layer_hooks.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  InstallSearchHooks(&SearchLayerHooks());
  InstallForcedMateLayerHooks();
  InstallHeuristicsLayerHooks();
  return true;
}();

}  // namespace
