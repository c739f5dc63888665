// May a White man leave its square without letting a Black pawn on the
// second rank promote? Positions where the man is or is not the promotion
// square's only guard, with and without a check on the way.

#include "predicates/promotion_release.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

TEST(CanBlackPawnPromoteIfPieceLeaves, OnlyGuardOfThePromotionSquare) {
  const struct {
    const char* fen;
    const char* move;
    bool expected;
    const char* why;
  } rows[] = {
      {"4k3/8/8/8/8/8/1p6/3R2K1 w", "d1d5", false, "the rook leaves b1 unguarded"},
      {"4k3/8/8/8/8/8/1p6/3R2K1 w", "d1c1", true, "the rook still guards b1"},
      {"4k3/8/8/8/8/8/1p6/3R2K1 w", "d1d8", true, "the rook leaves with check"},
      {"4k3/8/8/8/8/N7/1p6/3R2K1 w", "d1d5", true, "the a3 knight guards b1 too"},
      {"4k3/8/8/8/8/1p6/8/3R2K1 w", "d1d5", true, "no Black pawn on the second rank"},
      {"4k3/8/8/8/8/8/1p1p4/3R2K1 w", "d1d2", false, "taking d2 releases b2"},
      {"4k3/8/8/8/8/8/1p6/2Q3K1 w", "c1b2", true, "the queen takes the pawn itself"},
      {"4k3/8/8/8/8/8/1p6/2Q3K1 w", "c1c5", false, "the queen leaves b1"},
      {"4k3/8/8/8/8/8/1p6/2Q3K1 w", "c1c6", true, "the queen leaves with check"},
      {"4k3/8/8/8/8/8/1pK5/8 w", "c2d3", false, "the king leaves b1"},
      {"4k3/8/8/8/8/8/1pK5/8 w", "c2b2", true, "the king takes the pawn itself"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen, 5);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    const TMove m = ParseMove(row.move);
    EXPECT_EQ(CanBlackPawnPromoteIfPieceLeaves(b.get(), m.m_ucFrom, m.m_ucTo), row.expected)
        << row.fen << " " << row.move << ": " << row.why;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

}  // namespace
