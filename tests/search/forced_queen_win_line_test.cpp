/*
 * Checks, on boards with Black to move, whether White forces a new queen whatever Black replies,
 * and how the plies left cap that line. Each table row also requires the board to come back byte
 * for byte.
 */
#include "search/forced_queen_win_line.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

TEST(AllBlackRepliesAllowForcedQueenWin, KnownEndings) {
  struct {
    const char* fen;
    bool wins;
    const char* why;
  } const cases[] = {
      {"k7/8/4P3/8/8/8/8/K7 b", true, "the king is outside the pawn's square: e7 and e8=Q"},
      {"4k3/8/4P3/8/8/8/8/K7 b", false, "the king stops the pawn"},
      {"k6r/4P3/8/8/8/8/8/K7 b", false, "the rook takes the new queen or the pawn"},
      {"k7/1Q6/1K6/8/8/8/8/8 b", true, "mated: no reply"},
      {"k7/8/1Q6/8/8/8/8/K7 b", false, "stalemated: no reply"},
  };
  for (const auto& c : cases) {
    // Nine plies exceed the four that the pawn on e6 needs, so the position decides each row and
    // not the limit.
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    EXPECT_EQ(AllBlackRepliesAllowForcedQueenWin(root.get()), c.wins) << c.why << ": " << c.fen;
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << c.fen;
  }
}

TEST(AllBlackRepliesAllowForcedQueenWin, ThePliesLeftBoundTheLine) {
  // The pawn needs two White moves: with only three plies left the
  // promotion falls outside the board's stipulation.
  TRootBoard enough("k7/8/4P3/8/8/8/8/K7 b", 4);
  // Four plies just suffice: Black's reply, e7, a second reply, then e8=Q.
  ASSERT_TRUE(enough.IsSetUp());
  EXPECT_TRUE(AllBlackRepliesAllowForcedQueenWin(enough.get()));
  TRootBoard short_("k7/8/4P3/8/8/8/8/K7 b", 3);
  ASSERT_TRUE(short_.IsSetUp());
  EXPECT_FALSE(AllBlackRepliesAllowForcedQueenWin(short_.get()));
}

}  // namespace
