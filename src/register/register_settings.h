#pragma once
// The settings of the main window that the temporary register reads, with the
// defaults of options.ini. They may change while a solve runs (options
// dialog), so the search threads read them as atomics.
//
// TODO(main window): LoadOptions fills these from options.ini and the options
// dialog writes them; until then they keep their defaults.

#include <atomic>
#include <cstdint>
#include <string>

struct TRegisterSettings {
  // Report incoherent entries of exact searches in an "Error" box.
  std::atomic<bool> m_bCheckTempRegCoherency{true};
  // Append clean-up traces to registerInfo.log.
  std::atomic<bool> m_bRegisterInfoLog{false};
  // Percent of physical memory the temporary register may use.
  std::atomic<std::uint32_t> m_uiMaxMemRatioForTempReg{20};
  // Empty the register when a solve starts.
  std::atomic<bool> m_bClearRegisterOnStartSolving{false};
  // Write TmpRegLoad.log and the decompressed image while a .tmpReg loads.
  std::atomic<bool> m_bLogToFileTmpRegLoad{false};
  // Auto-save period in minutes and size limit in MB; 0 turns auto-save off.
  std::atomic<std::uint32_t> m_uiAutoSaveMinutes{240};
  std::atomic<std::uint32_t> m_uiAutoSaveMB{256};
};

extern TRegisterSettings g_RegisterSettings;

// The choice of the save dialog of the temporary register: the largest size
// of the file in MB (at least 1) and whether to compress. The dialog writes
// them; the save of the command reads them.
extern std::atomic<std::int32_t> g_TmpRegSaveLimitMB;
extern std::atomic<std::uint8_t> g_TmpRegSaveCompress;

// Memory limit of a temporary register in MB: physical memory in MB times
// MaxMemRatioForTempReg / 100. Read by every register's constructor.
extern std::atomic<std::uint64_t> g_TempRegMemLimitMB;

// Sets MaxMemRatioForTempReg (clamped to 1..100) and recomputes
// g_TempRegMemLimitMB from the physical memory.
void SetMaxMemRatioForTempReg(std::uint32_t percent);

// The folder the program's logs are written to: the working directory at
// start. Empty means the current directory. Set before any solve starts.
// TODO(main window): remembered by the start-up.
void SetRegisterLogDirectory(const std::string& directory);
std::string RegisterLogDirectory();
// The path of a file of that folder.
std::string RegisterWorkingFile(const std::string& name);
