/*
 * Holds the process-wide settings as atomics and keeps the memory limit in step with its
 * percentage, since SetMaxMemRatioForTempReg stores both. The log folder is a string and so sits
 * behind a mutex instead.
 */
#include "register/register_settings.h"

#include <algorithm>
#include <mutex>

#include "platform/memory_status.h"

namespace {

constexpr std::uint64_t BYTES_PER_MB = 1024 * 1024;

// Rounds down to whole MB: 16384 MB at 20 percent gives 3276.
std::uint64_t LimitForRatio(std::uint32_t percent) { return GetPhysicalMemoryBytes() / BYTES_PER_MB * percent / 100; }

std::mutex g_LogDirectoryMutex;
std::string g_sLogDirectory;

}  // namespace

TRegisterSettings g_RegisterSettings;

std::atomic<std::int32_t> g_TmpRegSaveLimitMB{10};
std::atomic<std::uint8_t> g_TmpRegSaveCompress{1};

// The 20 repeats the default of m_uiMaxMemRatioForTempReg; the two must change together.
std::atomic<std::uint64_t> g_TempRegMemLimitMB{LimitForRatio(20)};

void SetMaxMemRatioForTempReg(std::uint32_t percent) {
  percent = std::clamp<std::uint32_t>(percent, 1, 100);
  g_RegisterSettings.m_uiMaxMemRatioForTempReg.store(percent, std::memory_order_relaxed);
  g_TempRegMemLimitMB.store(LimitForRatio(percent), std::memory_order_relaxed);
}

void SetRegisterLogDirectory(const std::string& directory) {
  std::lock_guard lock(g_LogDirectoryMutex);
  g_sLogDirectory = directory;
}

std::string RegisterLogDirectory() {
  std::lock_guard lock(g_LogDirectoryMutex);
  return g_sLogDirectory;
}

std::string RegisterWorkingFile(const std::string& name) {
  // One copy serves both the test and the path, so a folder set in between cannot mix the two.
  const std::string directory = RegisterLogDirectory();
  return directory.empty() ? name : directory + "/" + name;
}
