/*
 * Deals a range of indexes out in blocks to several workers, in one of two builds chosen by the
 * preprocessor. Under ThreadSanitizer, standard threads draw blocks from a shared atomic counter
 * and are joined before Run returns. Otherwise a oneTBB arena, made in the constructor and kept
 * between runs, does the splitting. An empty range returns at once, and a grain of 0 counts as 1.
 */
#include "precalc/parallel_index_loop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define TESSARINE_LOOP_ON_STD_THREADS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSARINE_LOOP_ON_STD_THREADS 1
#endif
#endif

#ifndef TESSARINE_LOOP_ON_STD_THREADS
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#endif

#ifdef TESSARINE_LOOP_ON_STD_THREADS

// Empty, so that the unique_ptr member has a complete type to destroy; m_pImpl stays null in this
// build.
struct TParallelIndexLoop::TImpl {};

TParallelIndexLoop::TParallelIndexLoop(unsigned threads) : m_uThreads(std::max(1u, threads)) {}

void TParallelIndexLoop::Run(std::uint64_t first, std::uint64_t last, std::uint64_t grain,
                             const std::function<void(std::uint64_t, std::uint64_t)>& block) {
  if (first >= last) return;
  grain = std::max<std::uint64_t>(grain, 1);
  std::atomic<std::uint64_t> next{first};
  // A block that throws ends the hand-out; the first exception reaches the
  // caller once every worker is joined, as oneTBB's loop hands it on.
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      for (;;) {
        // fetch_add gives no two workers the same start. For [0, 10) with grain 4 the starts are
        // 0, 4 and 8, the last block is cut to [8, 10), and a start of 12 ends the worker.
        const std::uint64_t b = next.fetch_add(grain);
        if (b >= last) return;
        block(b, std::min(last, b + grain));
      }
    } catch (...) {
      next.store(last);
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  // Counts from 1 because the calling thread is a worker too.
  for (unsigned t = 1; t < m_uThreads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

#else

struct TParallelIndexLoop::TImpl {
  explicit TImpl(unsigned threads) : m_Arena(static_cast<int>(threads)) {}
  oneapi::tbb::task_arena m_Arena;
};

TParallelIndexLoop::TParallelIndexLoop(unsigned threads)
    : m_uThreads(std::max(1u, threads)), m_pImpl(std::make_unique<TImpl>(m_uThreads)) {}

void TParallelIndexLoop::Run(std::uint64_t first, std::uint64_t last, std::uint64_t grain,
                             const std::function<void(std::uint64_t, std::uint64_t)>& block) {
  if (first >= last) return;
  m_pImpl->m_Arena.execute([&] {
    // simple_partitioner splits down to the grain, which keeps blocks from exceeding it.
    oneapi::tbb::parallel_for(
        oneapi::tbb::blocked_range<std::uint64_t>(first, last, std::max<std::uint64_t>(grain, 1)),
        [&](const oneapi::tbb::blocked_range<std::uint64_t>& range) { block(range.begin(), range.end()); },
        oneapi::tbb::simple_partitioner());
  });
}

#endif

TParallelIndexLoop::~TParallelIndexLoop() = default;
