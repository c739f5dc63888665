#pragma once
// Processor counts of the machine.

#include <cstdint>

// Logical processors this process may run on (its affinity set); at least 1.
unsigned CountLogicalProcessors();

// Physical cores among the online processors this process may run on:
// distinct (package, core) pairs of /sys/devices/system/cpu/cpu*/topology;
// the logical count when the topology cannot be read. At least 1, and never
// more than CountLogicalProcessors().
unsigned CountPhysicalCores();

// Physical cores (logical false) or logical processors (logical true). With
// useCache the first answer of each kind is kept for the rest of the run, so
// that every problem of a session sees the same machine.
unsigned GetNumberOfProcessorCores(bool logical, bool useCache = true);

// Replaces the cached answers, so that a test can play a machine of another
// size; 0 forgets the cached value of that kind.
void SetCachedProcessorCounts(unsigned physicalCores, unsigned logicalProcessors);

// A thread count chosen by a user (setting or problem option), limited to the
// logical processors of the machine; 0 ("automatic") stays 0.
unsigned ClampThreadCountToMachine(unsigned threads);
