// The GUI suites run inside one QApplication on the offscreen platform. Only
// listing the tests needs no application at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <string>

#include "gui/gui_state.h"

namespace {

// A request to show the heuristics dialog at the next solve is the
// program's own state: one a test left pending (a refused start, a Ctrl
// click) must not open the dialog in another test's solve.
class TPendingRequestReset : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { Presentation().m_bAskHeuristicsOnce = 0; }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TPendingRequestReset);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // CTest runs the suites as parallel processes: each gets its own runtime
  // folder, so the single-instance lock of one never decides another's.
  std::string runtime = (std::filesystem::temp_directory_path() / "tessarine-gui-test-XXXXXX").string();
  const bool ownRuntime = mkdtemp(runtime.data()) != nullptr;
  if (ownRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int result = 0;
  {
    QApplication application(argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (ownRuntime) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
  }
  return result;
}
