#include "platform/memory_status.h"

#include <unistd.h>

#include <cstdio>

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
  const int read = std::fscanf(file, "%llu %llu", &size, &resident);
  std::fclose(file);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (read != 2 || pageSize <= 0) return 0;
  return resident * static_cast<std::uint64_t>(pageSize);
}

std::int64_t ClampMemoryMBToMachine(std::int64_t megabytes) {
  if (megabytes < 0) return megabytes;
  const std::uint64_t physicalMB = GetPhysicalMemoryBytes() >> 20;
  if (physicalMB == 0) return megabytes;  // unknown machine: nothing to clamp to
  return static_cast<std::uint64_t>(megabytes) > physicalMB ? static_cast<std::int64_t>(physicalMB) : megabytes;
}
