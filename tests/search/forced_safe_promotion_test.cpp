// Whether White forces a promotion Black cannot take at once: after every
// Black reply, or after one White move and every reply. The board comes
// back as it was.

#include "search/forced_safe_promotion.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

TEST(AllBlackRepliesAllowSafePromotion, EveryReplyLeavesASafePromotion) {
  const struct {
    const char* fen;
    bool allows;
    const char* what;
  } rows[] = {
      {"k7/6P1/8/8/8/8/8/K7 b", true, "the Black king is far from g8"},
      {"k6r/6P1/8/8/8/8/8/K7 b", false, "Rg8 stops the pawn"},
      {"6k1/6P1/8/8/8/8/8/K7 b", false, "the king takes on g7 or guards g8"},
      {"k7/1Q6/1K6/8/8/8/8/8 b", true, "mated: no reply"},
      {"k7/2K5/1P6/8/8/8/8/8 b", false, "stalemated: no reply"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen, 6);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    UseSearchLayerHooks(root.get());
    const TChessboard before = *root.get();
    EXPECT_EQ(AllBlackRepliesAllowSafePromotion(root.get()), row.allows) << row.what;
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << row.what;
  }
}

TEST(CanWhiteForceSafePromotion, NowOrAfterOneMove) {
  const struct {
    const char* fen;
    int plies;
    bool forces;
    const char* what;
  } rows[] = {
      {"k7/6P1/8/8/8/8/8/K7 w", 1, true, "a safe promotion at once"},
      {"k7/8/6P1/8/8/8/8/K7 w", 5, true, "g7, then g8 whatever Black does"},
      {"k7/8/6P1/8/8/8/8/K7 w", 1, false, "no plies for Black's reply and the promotion"},
      {"6k1/8/6P1/8/8/8/8/K7 w", 5, false, "the king stops the pawn"},
      // The e7 knight guards g8 until the rook takes it; the capture needs
      // Black's reply and the promotion after it.
      {"8/4n1P1/8/8/8/2K5/4R3/k7 w", 3, true, "the guard of the promotion square taken"},
      {"8/4n1P1/8/8/8/2K5/4R3/k7 w", 1, false, "no plies for the capture's line"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen, row.plies);
    ASSERT_TRUE(root.IsSetUp()) << row.what;
    UseSearchLayerHooks(root.get());
    const TChessboard before = *root.get();
    EXPECT_EQ(CanWhiteForceSafePromotion(root.get()), row.forces) << row.what;
    EXPECT_EQ(std::memcmp(&before, root.get(), sizeof before), 0) << row.what;
  }
}

}  // namespace
