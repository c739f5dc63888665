// The bounded minimax over captures and promotions: winning material, and
// winning every Black officer.

#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "search/material_search.h"

namespace {

using movetest::TRootBoard;

struct TRow {
  const char* what;
  const char* fen;
  int plies;
  int threshold;
  bool material, allOfficers;
};

TEST(MaterialSearchTests, MaterialAndEveryOfficer) {
  const TRow rows[] = {
      // The lone hanging rook: both goals met at once.
      {"the last officer hangs", "4k3/8/8/8/8/8/r7/R3K3 w", 1, 5, true, true},
      // A bishop stays: material won, not every officer.
      {"an officer stays", "4k3/8/8/8/8/7b/r7/R3K3 w", 1, 5, true, false},
      // The rook is guarded by the king: nothing is won.
      {"guarded rook", "8/8/8/8/8/8/rk6/R3K3 w", 1, 5, false, false},
      // A fork: Nc7+ and Nxa8 wins the rook within three plies (the pawn
      // keeps White's mating material).
      {"knight fork", "r3k3/8/8/1N6/8/8/7P/4K3 w", 3, 5, true, true},
      {"knight fork, one ply", "r3k3/8/8/1N6/8/8/7P/4K3 w", 1, 5, false, false},
      // Black without a move: lost in check, saved in stalemate.
      {"mated", "7k/6Q1/6K1/8/8/8/8/8 b", 2, 0, true, true},
      {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b", 2, 0, false, false},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, row.plies + 2);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    const auto plies = static_cast<std::uint8_t>(row.plies);
    const auto threshold = static_cast<std::int16_t>(row.threshold);
    EXPECT_EQ(CanWhiteWinMaterial(board.get(), plies, threshold, 0, -1), row.material) << row.what;
    EXPECT_EQ(CanWhiteWinAllBlackOfficers(board.get(), plies, threshold, 0), row.allOfficers) << row.what;
  }
}

}  // namespace
