#pragma once
// The priority of the calling thread, in the steps the solving threads are
// given (0 normal, negative below normal, positive above), as a nice value
// of the thread: each step below normal adds 2 to the nice value the thread
// inherited. Raising the priority needs privileges and may fail silently.

#include <cstdint>

// False when the system refused the change.
bool SetCurrentThreadPriority(std::int32_t priority);
