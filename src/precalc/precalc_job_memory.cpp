/*
 * Works out how much memory a job may take and needs, and words the refusal when the need is
 * larger; an unknown amount of physical memory leaves only the address space as the limit.
 */
#include "precalc/precalc_job_memory.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "board/global_register.h"
#include "platform/memory_status.h"

namespace {

constexpr std::uint64_t kQuotaPercent = 90;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kGigabyte = kMegabyte * 1024.0;

// "21.4 GB", or in MB below a gigabyte, where a tenth of a GB says too little.
std::string AmountText(std::uint64_t bytes) {
  const bool large = static_cast<double>(bytes) >= kGigabyte;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / (large ? kGigabyte : kMegabyte),
                large ? "GB" : "MB");
  return text;
}

}  // namespace

std::uint64_t PrecalcJobMemoryQuota() {
  const std::uint64_t physical = GetPhysicalMemoryBytes();
  // Dividing first keeps the product from overflowing, at the cost of dropping a remainder of
  // under a hundred bytes.
  return physical == 0 ? std::numeric_limits<std::uint64_t>::max() : physical / 100 * kQuotaPercent;
}

std::uint64_t PrecalcJobMemoryAllowed() { return std::min(PrecalcJobMemoryQuota(), GetAddressSpaceLeftBytes()); }

std::uint64_t GenerationWorkBytes(std::uint64_t entryCount, bool twoBit) {
  // In the byte form 1,000 indexes need 2,000 bytes.
  return twoBit ? TGlobalRegister::BitArrayBytes(entryCount) : 2 * entryCount;
}

std::string GenerationMemoryRefusal(const std::string& letters, std::uint64_t needed, std::uint64_t allowed) {
  if (needed <= allowed) return {};
  return "class " + letters + " needs " + AmountText(needed) + ", more than the " + AmountText(allowed) + " allowed";
}
