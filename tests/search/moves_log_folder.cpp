// The logging instances of the search write the moves log into the working
// directory: the suite runs in a temporary folder of its own, so that no
// run leaves log files behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "temp_folder.h"

namespace {

class TMovesLogFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    m_Folder = std::make_unique<TTempFolder>();
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder->Path());
  }
  void TearDown() override {
    std::filesystem::current_path(m_Previous);
    m_Folder.reset();
  }

 private:
  std::unique_ptr<TTempFolder> m_Folder;
  std::filesystem::path m_Previous;
};

[[maybe_unused]] ::testing::Environment* const kMovesLogFolder =
    ::testing::AddGlobalTestEnvironment(new TMovesLogFolder);

}  // namespace
