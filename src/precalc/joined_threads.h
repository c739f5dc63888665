#pragma once
// Running one task per index on its own standard thread and waiting for all
// of them: the shape of the codec's parallel compression.

#include <cstdint>
#include <functional>

// Runs task(0) .. task(count - 1), each on a new std::thread, and joins them
// in the order they were started before it returns. A task that cannot get a
// thread runs on the calling thread instead. Every task runs even when
// another throws; afterwards the exception of the lowest index that threw is
// rethrown to the caller.
void RunJoinedThreads(std::uint32_t count, const std::function<void(std::uint32_t)>& task);
