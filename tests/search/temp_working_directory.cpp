// The logging instances of the search write the moves log into the working
// directory: the whole suite runs in a temporary folder of its own.

#include <gtest/gtest.h>

#include <memory>

#include "working_directory.h"

namespace {

class TTempWorkingDirectory : public ::testing::Environment {
 public:
  void SetUp() override { m_Guard = std::make_unique<TScopedWorkingDirectory>(); }
  void TearDown() override { m_Guard.reset(); }

 private:
  std::unique_ptr<TScopedWorkingDirectory> m_Guard;
};

[[maybe_unused]] ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new TTempWorkingDirectory);

}  // namespace
