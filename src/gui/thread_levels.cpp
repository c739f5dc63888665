/*
 * Works out thread counts from the machine's cores: the count per level for start-up, and the
 * total that nested levels reach.
 */
#include "gui/thread_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/processors.h"

bool ApplyMachineThreadRule(std::uint64_t physicalCores, std::uint64_t logicalProcessors,
                            std::uint64_t& threadsPerLevel, std::uint8_t& multithreadingLevels) {
  if (!(physicalCores > 7 || (physicalCores > 5 && logicalProcessors > 11))) return false;
  // With 8 cores the root is 2 and the minimum of 4 holds; 25 cores give 5.
  const auto root = static_cast<std::uint64_t>(std::floor(std::sqrt(static_cast<double>(physicalCores))));
  threadsPerLevel = std::max<std::uint64_t>(4, root);
  multithreadingLevels = 2;
  return true;
}

std::uint64_t TotalThreadCount(std::uint64_t threadsPerLevel, std::int32_t levels) {
  if (levels <= 1) return threadsPerLevel;
  const std::uint64_t cores = GetNumberOfProcessorCores(false, true);
  if (threadsPerLevel >= cores) return threadsPerLevel;
  const double power = std::pow(static_cast<double>(threadsPerLevel), levels);
  // 4 threads on 2 levels give 16, cut to 12 on a machine with 12 cores.
  return std::min<std::uint64_t>(cores, static_cast<std::uint64_t>(power));
}
