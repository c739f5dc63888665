#pragma once
// Millisecond tick counts and sleeps. The design measures elapsed time in
// ticks of a monotonic clock: wall-clock changes never disturb a time-out.

#include <cstdint>

// Milliseconds of the monotonic clock; only differences are meaningful.
std::uint64_t GetTickCount64();

// The low 32 bits of GetTickCount64(); wraps after about 49 days, so compare
// two of them only by unsigned difference.
std::uint32_t GetTickCount();

// Blocks the calling thread for at least `milliseconds`.
void SleepMilliseconds(std::uint32_t milliseconds);

// Microseconds of processor time the calling thread has used so far; only
// differences on one thread are meaningful (0 where the system keeps none).
std::uint64_t ThreadCpuMicroseconds();
