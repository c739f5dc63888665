// The suite's predicates ask the short-mate solvers (a mate in one after a
// Black move): the search layer's tables are installed as the program
// installs them, with the relaxation beside them.

#include <gtest/gtest.h>

#include "board/search_hooks.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "search/search_layer_hooks.h"

namespace {

class TSearchLayerHooks : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallSearchHooks(&SearchLayerHooks());
    InstallHeuristicsLayerHooks();
  }
  void TearDown() override { InstallSearchHooks(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const g_pSearchLayerHooks =
    ::testing::AddGlobalTestEnvironment(new TSearchLayerHooks);

}  // namespace
