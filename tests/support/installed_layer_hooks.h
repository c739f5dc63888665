#pragma once
// A fixture for suites that run the search with the heuristics and the
// forced-mate layer answering, as the program installs them; each test
// leaves no table installed behind it.

#include <gtest/gtest.h>

#include "board/search_hooks.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "search/search_layer_hooks.h"

class TInstalledLayerHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSearchHooks(&SearchLayerHooks());
    InstallHeuristicsLayerHooks();
    InstallForcedMateLayerHooks();
  }
  void TearDown() override {
    InstallSearchHooks(nullptr);
    InstallForcedMateWorkerNodes(nullptr);
  }
};
