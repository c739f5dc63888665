#pragma once
// How many threads a solve gets: the machine rule of start-up, the total of
// threads that levels give, and the short text that tells how a solve is
// threaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "search/progress_line.h"

// Start-up's rule: on a machine with more than 7 physical cores, or more
// than 5 cores and more than 11 logical processors, two multithreading
// levels with max(4, floor(sqrt(cores))) threads each. Returns true and
// sets both outputs when the rule applies; otherwise leaves them alone.
bool ApplyMachineThreadRule(std::uint64_t physicalCores, std::uint64_t logicalProcessors,
                            std::uint64_t& threadsPerLevel, std::uint8_t& multithreadingLevels);

// The threads that `levels` levels of `threadsPerLevel` threads run: t for
// one level or fewer, or when t already reaches the physical cores; else
// t^levels capped at the physical cores.
std::uint64_t TotalThreadCount(std::uint64_t threadsPerLevel, std::int32_t levels);
