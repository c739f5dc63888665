#pragma once
// Memory figures of the machine and of this process.

#include <cstdint>

// Total physical memory of the machine in bytes (0 when the system does not
// tell).
std::uint64_t GetPhysicalMemoryBytes();

// Resident memory of this process in bytes, from /proc/self/statm (0 when it
// cannot be read).
std::uint64_t GetProcessResidentBytes();

// Address space this process may still map under its limit (RLIMIT_AS, as
// `ulimit -v` sets it): the limit less what is mapped now; the largest value
// where no limit is set.
std::uint64_t GetAddressSpaceLeftBytes();

// A memory quota in MB given by a user (setting or problem option), limited
// to the machine's physical memory; negative values stay as they are (they
// mean "not set").
std::int64_t ClampMemoryMBToMachine(std::int64_t megabytes);
