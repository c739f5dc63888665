// The GUI suites run inside one QApplication on the offscreen platform. Only
// listing the tests needs no application at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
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
