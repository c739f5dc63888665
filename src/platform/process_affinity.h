#pragma once
// Which logical processors the process runs on, as 64-bit masks (bit i is
// processor i; processors above 63 are not offered). Affinity is per thread
// on Linux: a new mask is applied to every thread of the process.

#include <cstdint>

// The process mask (the calling thread's affinity) and the system mask (the
// processors online). False when either cannot be read.
bool GetProcessAffinityMasks(std::uint64_t& processMask, std::uint64_t& systemMask);

// Applies the mask to every thread. An empty mask, or one holding no
// processor of the system mask, is refused (false) and nothing changes.
bool SetProcessAffinityMask(std::uint64_t mask);
