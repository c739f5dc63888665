#pragma once
// The parallel loop of the generation and verification passes: a range of
// indexes dealt out in blocks to a fixed number of workers, which stay from
// one run to the next. It runs on oneTBB; a ThreadSanitizer build runs it
// on standard threads instead, joined at the end of each run, because
// oneTBB's library is not instrumented and its hand-offs would be taken for
// races while the loop bodies, which are ours, are checked the same.

#include <cstdint>
#include <functional>
#include <memory>

class TParallelIndexLoop {
 public:
  explicit TParallelIndexLoop(unsigned threads);
  ~TParallelIndexLoop();
  TParallelIndexLoop(const TParallelIndexLoop&) = delete;
  TParallelIndexLoop& operator=(const TParallelIndexLoop&) = delete;

  // Calls block(b, e) for consecutive blocks [b, e) of at most grain
  // indexes that cover [first, last), each once, and returns when all are
  // done.
  void Run(std::uint64_t first, std::uint64_t last, std::uint64_t grain,
           const std::function<void(std::uint64_t, std::uint64_t)>& block);

 private:
  struct TImpl;
  unsigned m_uThreads;
  std::unique_ptr<TImpl> m_pImpl;
};
