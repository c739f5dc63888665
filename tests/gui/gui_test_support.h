#pragma once
// A scratch working directory for one test: the program's paths point into
// it while the test runs, and it is removed afterwards.

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "gui/gui_state.h"
#include "gui/process_startup.h"
#include "platform/single_instance.h"
#include "register/register_log_directory.h"

class TScratchWorkingDirectory {
 public:
  TScratchWorkingDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarine_gui_XXXXXX").string();
    if (mkdtemp(pattern.data())) m_Path = pattern;
    RecordProcessPaths(m_Path, "", "/usr/bin/tessarine");
    SetRegisterLogDirectory(m_Path);
  }
  ~TScratchWorkingDirectory() {
    SetRegisterLogDirectory("");
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
  }
  TScratchWorkingDirectory(const TScratchWorkingDirectory&) = delete;
  TScratchWorkingDirectory& operator=(const TScratchWorkingDirectory&) = delete;

  const std::string& Path() const { return m_Path; }
  std::string File(const std::string& name) const { return m_Path + "/" + name; }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string m_Path;
};

// Undoes what a started program leaves behind (process state, instance
// lock, shown board, collection), so that the next test starts from nothing.
inline void EndStartedProgram() {
  FinishProcess();
  ReleaseSingleInstanceLock();
  PaintSync().m_bWindowReady = 0;
  g_ShownBoard = nullptr;
  g_ProblemFile.DeleteAllProblems();
  g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
}

// Serves the window's events until `done` holds or the deadline passes.
inline bool ServeUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(120)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}
