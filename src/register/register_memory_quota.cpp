/*
 * Turns a limit in MB into a register's quota, each figure computed from the one before: 4096 MB
 * on a larger machine gives 4294967296 bytes, 3135326126 usable and 32659647 entries.
 */
#include "register/register_memory_quota.h"

#include <algorithm>
#include <limits>

#include "platform/memory_status.h"
#include "register/chessboard_register.h"

namespace {

constexpr double USABLE_SHARE = 0.73;
constexpr std::uint64_t BYTES_PER_MB = 1024 * 1024;

}  // namespace

TRegisterMemoryQuota ComputeRegisterMemoryQuota(std::uint64_t limitMB) {
  TRegisterMemoryQuota quota;
  quota.m_ullMemoryLimit = std::min(GetPhysicalMemoryBytes(), limitMB * BYTES_PER_MB);
  quota.m_ullUsableBytes = static_cast<std::uint64_t>(static_cast<double>(quota.m_ullMemoryLimit) * USABLE_SHARE);
  // From 384 GiB usable on, the quotient no longer fits 32 bits, so it is capped instead of
  // wrapping.
  quota.m_uiCapacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(
      quota.m_ullUsableBytes / REGISTER_BYTES_PER_ENTRY, std::numeric_limits<std::uint32_t>::max()));
  return quota;
}
