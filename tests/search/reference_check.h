#pragma once
// Runs a short-mate solver against the minimax reference on seeded random
// positions, half of them chosen to have a mate, and reports the first
// disagreement (or a board the solver changed) as a test failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_keys.h"
#include "search/search_layer_hooks.h"

namespace refcheck {

// Fewer positions under the sanitizers, which run the same code several
// times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kScale = 4;
#else
inline constexpr int kScale = 1;
#endif

struct TRun {
  bool (*solver)(TChessboard*);
  bool (*reference)(TChessboard*);
  int plies[3];  // the board's plies, taken in turn
  int count;
  std::uint32_t seed;
  matepos::TMaterial material;
};

// Returns the number of positions with a mate.
inline int Run(const TRun& run) {
  matepos::TMatePositionSource source(run.seed, run.material);
  const int count = run.count / kScale;
  int mates = 0;
  movetest::TRootBoard root;
  // As in the program: the kernel's own questions reach the solvers too.
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < count; ++i) {
    const bool wantMate = (i & 1) == 0;
    TChessboard* b = nullptr;
    bool reference = false;
    for (int tries = 0; tries < 400; ++tries) {
      b = source.Next(root, run.plies[i % 3]);
      reference = run.reference(b);
      if (reference == wantMate) break;
    }
    mates += reference;
    const TChessboard before = *b;
    const bool answer = run.solver(b);
    EXPECT_EQ(answer, reference) << matepos::Describe(b) << ", plies " << b->m_usPliesLeft;
    EXPECT_EQ(std::memcmp(&before, b, sizeof before), 0) << "board changed: " << matepos::Describe(b);
    if (answer != reference) return mates;
  }
  return mates;
}

using materef::ReferenceKeys;

}  // namespace refcheck
