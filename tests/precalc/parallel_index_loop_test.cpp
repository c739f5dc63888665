// The passes' parallel loop hands every index of the range to exactly one
// block, in blocks no longer than asked, run after run with the same
// workers.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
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

}  // namespace
