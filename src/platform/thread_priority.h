#pragma once
// The priority of the calling thread, in the steps the solving threads are
// given (0 normal, negative below normal, positive above), as a nice value
// of the thread: each step below normal adds 2 to the nice value of the
// process's main thread. Raising the priority above the thread's present
// one needs privileges; the system may refuse it.

#include <cstdint>

// False when the system refused the change.
bool SetCurrentThreadPriority(std::int32_t priority);
