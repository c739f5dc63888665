#pragma once
// Runs a test in a fresh temporary folder as the working directory, for
// code that writes relative files; the previous directory comes back and
// the folder goes when the guard ends.

#include <filesystem>

#include "temp_folder.h"

class TScopedWorkingDirectory {
 public:
  TScopedWorkingDirectory() : m_Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(m_Folder.Path());
  }
  ~TScopedWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(m_Previous, ignored);
  }
  TScopedWorkingDirectory(const TScopedWorkingDirectory&) = delete;
  TScopedWorkingDirectory& operator=(const TScopedWorkingDirectory&) = delete;

  const TTempFolder& Folder() const { return m_Folder; }

 private:
  std::filesystem::path m_Previous;
  TTempFolder m_Folder;
};
