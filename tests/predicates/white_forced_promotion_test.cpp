#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "move_test_helpers.h"
#include "predicates/white_promotion_fact.h"
#include "random_positions.h"

namespace {

using movetest::TRootBoard;

TEST(CanWhitePawnPromoteByForce, ByThePositionAndThePliesLeft) {
  struct {
    const char* what;
    const char* fen;
    int plies;
    bool promotes;
  } cases[] = {
      {"the promotion square next to the Black king, unguarded", "8/6Pk/8/8/8/8/8/K7 w", 1, false},
      {"the same square guarded by a knight", "8/4N1Pk/8/8/8/8/8/K7 w", 1, true},
      {"a pawn pinned to its king does not step", "5K2/4P3/8/8/1b6/8/8/k7 w", 1, false},
      {"the same pawn unpinned", "5K2/4P3/8/8/8/8/8/k7 w", 1, true},
      {"a rook guards the promotion square", "r7/4P3/8/8/8/8/8/k1K5 w", 1, false},
      {"the pawn takes onto the rook's square", "3r4/4P3/8/8/8/8/8/k1K5 w", 1, true},
      {"in check only the capture of the checker", "3r4/4P3/8/8/8/8/8/k2K4 w", 1, true},
      {"a sixth-rank pawn runs with plies to spare", "8/8/4P3/8/8/8/8/k1K5 w", 3, true},
      {"the same with one ply left", "8/8/4P3/8/8/8/8/k1K5 w", 1, false},
      {"Black to move: every reply lets the pawn through", "8/4P3/8/8/8/8/8/k1K5 b", 2, true},
      {"Black to move: a rook reply guards the square", "8/4P3/8/8/8/8/r7/k1K5 b", 2, false},
      {"Black stalemated: no reply, no promotion", "k7/2Q5/1K6/8/8/8/4P3/8 b", 2, false},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, c.plies);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(CanWhitePawnPromoteByForce(b.get()), c.promotes) << c.what;
  }
}

TEST(CanWhitePawnPromoteByForce, LeavesTheBoardAsItWas) {
  TRandomPositions positions(0x9a7e);
  for (int i = 0; i < 600; ++i) {
    TRootBoard b;
    const std::string fen = positions.Next(*b.get(), i % 2 == 0);
    b->m_usPliesLeft = static_cast<std::uint16_t>(i % 2 == 0 ? 3 : 4);
    const TChessboard before = *b.get();
    CanWhitePawnPromoteByForce(b.get());
    ASSERT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
