/*
 * Asks the system for memory figures, which it mostly gives in pages, and turns them into bytes. A
 * figure that cannot be had becomes 0, and an absent address space limit the largest value, so
 * callers must treat both as special.
 */
#include "platform/memory_status.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

std::uint64_t GetPhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t GetProcessResidentBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  unsigned long long size = 0, resident = 0;
  // The first two fields are the mapped and the resident size in pages; the first is read only to
  // reach the second.
  const int read = std::fscanf(file, "%llu %llu", &size, &resident);
  std::fclose(file);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (read != 2 || pageSize <= 0) return 0;
  return resident * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t GetAddressSpaceLeftBytes() {
  constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoLimit;
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  const int read = file != nullptr ? std::fscanf(file, "%llu", &pages) : 0;
  if (file != nullptr) std::fclose(file);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // Without the mapped size the limit alone is what is known.
  const std::uint64_t mapped = read == 1 && pageSize > 0 ? pages * static_cast<std::uint64_t>(pageSize) : 0;
  const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
  // Guards the unsigned subtraction, which would wrap to a huge value when more is mapped than the
  // limit allows.
  return cap > mapped ? cap - mapped : 0;
}

std::int64_t ClampMemoryMBToMachine(std::int64_t megabytes) {
  // Must precede the unsigned comparison below, where -1 would become a huge number and be cut to
  // the machine's memory.
  if (megabytes < 0) return megabytes;
  const std::uint64_t physicalMB = GetPhysicalMemoryBytes() >> 20;
  if (physicalMB == 0) return megabytes;  // unknown machine: nothing to clamp to
  // On a machine reporting 16384 MB, 20000 becomes 16384 and 8000 stays.
  return static_cast<std::uint64_t>(megabytes) > physicalMB ? static_cast<std::int64_t>(physicalMB) : megabytes;
}
