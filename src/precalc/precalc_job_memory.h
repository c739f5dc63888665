#pragma once
// The memory a generation or verification of precalculated data may take,
// and the check a generation passes before it allocates its work, so that a
// class too large for this machine or process is refused with its figures
// instead of failing an allocation half-way.

#include <cstdint>
#include <string>

// The registry's quota while a generation or verification runs: 90 % of
// the physical memory (all of it where the system does not tell).
std::uint64_t PrecalcJobMemoryQuota();

// What such a job may allocate in this process: the quota, and no more
// than the address space left under the process's limit where one is set.
std::uint64_t PrecalcJobMemoryAllowed();

// The work memory a generation of `entryCount` indexes allocates: the byte
// form keeps a value and a mark per index, the two-bit form two bits.
std::uint64_t GenerationWorkBytes(std::uint64_t entryCount, bool twoBit);

// Empty when `needed` bytes fit `allowed`; else "class QRBN needs 21.4 GB,
// more than the 3.5 GB allowed".
std::string GenerationMemoryRefusal(const std::string& letters, std::uint64_t needed, std::uint64_t allowed);
