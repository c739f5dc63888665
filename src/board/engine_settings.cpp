/*
 * Turns a percentage of physical memory into the temporary register's limit and supplies shared
 * default settings.
 */
#include "board/engine_settings.h"

#include <algorithm>

#include "platform/memory_status.h"

std::uint64_t TempRegMemLimitForRatio(std::uint32_t percent) {
  constexpr std::uint64_t BYTES_PER_MB = std::uint64_t{1024} * 1024;
  // Whole megabytes are taken first and fractions dropped: 16384 MB at 20 percent gives 3276.
  return GetPhysicalMemoryBytes() / BYTES_PER_MB * percent / 100;
}

void SetMaxMemRatioForTempReg(TEngineSettings& settings, std::uint32_t percent) {
  percent = std::clamp<std::uint32_t>(percent, 1, 100);
  settings.m_uiMaxMemRatioForTempReg = percent;
  settings.m_ullTempRegMemLimitMB = TempRegMemLimitForRatio(percent);
}

const TEngineSettings& DefaultEngineSettings() {
  static const TEngineSettings defaults;
  return defaults;
}
