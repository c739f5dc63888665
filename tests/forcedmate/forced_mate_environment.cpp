// The suite's forced-mate levels run their workers' instances, as the
// program installs them at start-up.

#include <gtest/gtest.h>

#include "forcedmate/forced_mate_dispatch.h"

namespace {

class TForcedMateWorkers : public ::testing::Environment {
 public:
  void SetUp() override { InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes()); }
  void TearDown() override { InstallForcedMateWorkerNodes(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const g_pForcedMateWorkers =
    ::testing::AddGlobalTestEnvironment(new TForcedMateWorkers);

}  // namespace
