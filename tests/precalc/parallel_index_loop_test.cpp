// The passes' parallel loop hands every index of the range to exactly one
// block, in blocks no longer than asked, run after run with the same
// workers; a block that throws hands its exception to the caller.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "precalc/parallel_index_loop.h"

namespace {

TEST(ParallelIndexLoop, EveryIndexOnceInBlocksOfTheGrain) {
  struct TCase {
    std::uint64_t first, last, grain;
  };
  const TCase cases[] = {{0, 1, 1}, {1, 40960, 160}, {0, 1000, 4096}, {5, 5, 8}, {3, 10007, 64}};
  for (const unsigned threads : {1u, 3u, 8u}) {
    TParallelIndexLoop loop(threads);
    for (const TCase& c : cases) {
      std::vector<std::atomic<int>> seen(c.last + 1);
      std::atomic<bool> tooLong{false};
      loop.Run(c.first, c.last, c.grain, [&](std::uint64_t b, std::uint64_t e) {
        if (e - b > c.grain || b >= e) tooLong = true;
        for (std::uint64_t i = b; i < e; ++i) ++seen[i];
      });
      EXPECT_FALSE(tooLong.load()) << threads << " " << c.last;
      for (std::uint64_t i = 0; i <= c.last; ++i)
        ASSERT_EQ(seen[i].load(), i >= c.first && i < c.last ? 1 : 0) << threads << " " << c.last << " " << i;
    }
  }
}

// An allocation failure on a worker ends the run with the exception on the
// calling thread (a job's top catches it there), never an abort; the loop
// runs again afterwards.
TEST(ParallelIndexLoop, AnExceptionOfABlockReachesTheCaller) {
  for (const unsigned threads : {1u, 4u}) {
    TParallelIndexLoop loop(threads);
    EXPECT_THROW(loop.Run(0, 100000, 64,
                          [](std::uint64_t b, std::uint64_t) {
                            if (b == 50048) throw std::bad_alloc();
                          }),
                 std::bad_alloc)
        << threads;
    std::atomic<std::uint64_t> done{0};
    loop.Run(0, 1000, 64, [&](std::uint64_t b, std::uint64_t e) { done += e - b; });
    EXPECT_EQ(done.load(), 1000u) << threads;
  }
}

}  // namespace
