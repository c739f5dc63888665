#pragma once
// The memory quota of a register: how many entries and bytes it may hold
// before its stores start clean-ups.

#include <cstdint>

// Estimated bytes per entry that the entry capacity is computed with.
inline constexpr std::uint64_t REGISTER_BYTES_PER_ENTRY = 96;

struct TRegisterMemoryQuota {
  std::uint64_t m_ullMemoryLimit = 0;  // bytes
  std::uint64_t m_ullUsableBytes = 0;  // what the tables may hold
  std::uint32_t m_uiCapacity = 0;      // entries
};

// The smaller of the physical memory and limitMB MiB (the setting
// TempRegMemLimitMB) is the limit; 73 percent of it is usable; the capacity
// is the usable bytes divided by 96.
TRegisterMemoryQuota ComputeRegisterMemoryQuota(std::uint64_t limitMB);

template <typename T>
class TChessboardRegister;

// Sets the register's quota from ComputeRegisterMemoryQuota. Called by every
// register's constructor (with the default settings' limit, or its
// problem's) and when a problem's limit changes.
void SetRegisterMemoryQuota(TChessboardRegister<bool>* reg, std::uint64_t limitMB);
