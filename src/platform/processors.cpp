/*
 * Counts the logical processors and physical cores open to the calling thread, and keeps the first
 * answers in two process-wide atomics where 0 means not yet counted. The logical count comes from
 * the affinity set, the core count from the topology files under /sys, falling back to the logical
 * count. Cached lookups go through one getter, which the thread-count clamp also uses, so replaced
 * cache values change the clamp too.
 */
#include "platform/processors.h"

#include <sched.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace {

std::atomic<unsigned> g_CachedPhysicalCores{0};
std::atomic<unsigned> g_CachedLogicalProcessors{0};

// The value may be used only when this returns true, since a failed parse can overwrite it as
// well.
bool ReadNumber(const std::filesystem::path& path, long& value) {
  std::ifstream in(path);
  return static_cast<bool>(in >> value);
}

// The processor number of a "cpuN" directory, else -1.
long CpuNumberOfDirectory(const std::string& name) {
  // Sibling entries such as "cpufreq" fail at the first non-digit. The CPU_SETSIZE bound keeps the
  // number from overflowing and makes it a valid index for CPU_ISSET.
  if (name.size() <= 3 || name.compare(0, 3, "cpu") != 0) return -1;
  long number = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    number = number * 10 + (name[i] - '0');
    if (number >= CPU_SETSIZE) return -1;
  }
  return number;
}

}  // namespace

unsigned CountLogicalProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

unsigned CountPhysicalCores() {
  // Only the processors this process may run on count: confined to two of
  // sixteen, it has at most two cores, never more cores than processors.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const bool confined = sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0;
  // Core ids can repeat in different packages, so the pair identifies a core. Two hardware threads
  // with package 0, core 1 add one entry; package 1, core 1 adds another.
  std::set<std::pair<long, long>> cores;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/devices/system/cpu", error)) {
    const long number = CpuNumberOfDirectory(entry.path().filename().string());
    if (number < 0 || (confined && !CPU_ISSET(number, &allowed))) continue;
    long online = 1;
    // cpu0 usually has no "online" file: it cannot be taken offline.
    if (ReadNumber(entry.path() / "online", online) && online == 0) continue;
    long package = 0, core = 0;
    if (!ReadNumber(entry.path() / "topology" / "physical_package_id", package) ||
        !ReadNumber(entry.path() / "topology" / "core_id", core))
      continue;
    cores.emplace(package, core);
  }
  if (error || cores.empty()) return CountLogicalProcessors();
  return static_cast<unsigned>(cores.size());
}

unsigned GetNumberOfProcessorCores(bool logical, bool useCache) {
  std::atomic<unsigned>& cache = logical ? g_CachedLogicalProcessors : g_CachedPhysicalCores;
  if (useCache) {
    const unsigned cached = cache.load(std::memory_order_relaxed);
    if (cached != 0) return cached;
  }
  const unsigned count = logical ? CountLogicalProcessors() : CountPhysicalCores();
  if (useCache) {
    // The first answer wins, so that concurrent first calls agree.
    unsigned expected = 0;
    // A failed exchange puts the value stored by the other thread into expected, so that value is
    // returned instead of this count.
    if (!cache.compare_exchange_strong(expected, count, std::memory_order_relaxed)) return expected;
  }
  return count;
}

void SetCachedProcessorCounts(unsigned physicalCores, unsigned logicalProcessors) {
  g_CachedPhysicalCores.store(physicalCores, std::memory_order_relaxed);
  g_CachedLogicalProcessors.store(logicalProcessors, std::memory_order_relaxed);
}

unsigned ClampThreadCountToMachine(unsigned threads) {
  const unsigned available = GetNumberOfProcessorCores(true);
  return threads > available ? available : threads;
}
