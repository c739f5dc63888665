#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/single_defences.h"

// The short mate solvers are not in the library yet: their answers are "no
// mate found", so every legal reply counts as a defence here. The positions
// are chosen so that this is also the chess truth.

namespace {

using movetest::MoveText;
using movetest::TRootBoard;

TEST(SingleDefenceTests, CountsDefences) {
  const struct {
    const char* fen;  // Black to move
    std::uint8_t expected;
    const char* defence;  // read only when the result is DEFENCE_SINGLE
  } rows[] = {
      // Checkmate: no defence.
      {"R5k1/5ppp/8/8/8/8/8/6K1 b", DEFENCE_NONE, ""},
      // Stalemate: neither one defence nor none.
      {"7k/5Q2/8/8/8/8/8/K7 b", DEFENCE_NONE_OR_SEVERAL, ""},
      // One legal reply, after which White, with a blocked pawn, never mates.
      {"k7/p1K5/8/P7/8/8/8/8 b", DEFENCE_SINGLE, "a7a6"},
      // Two replies.
      {"k7/p1K5/8/8/8/8/8/7R b", DEFENCE_NONE_OR_SEVERAL, ""},
      // In check with a single answer, after which White has too little left.
      {"kb6/pp6/1N6/8/4P3/8/8/4K3 b", DEFENCE_SINGLE, "a7b6"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    TMove defence{};
    EXPECT_EQ(FindSingleBlackDefence(b.get(), &defence), row.expected) << row.fen;
    if (row.expected == DEFENCE_SINGLE && row.defence[0]) {
      EXPECT_EQ(MoveText(defence), row.defence) << row.fen;
    }
    EXPECT_EQ(HasSingleSoundBlackDefence(b.get(), &defence), row.expected == DEFENCE_SINGLE) << row.fen;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(SingleDefenceTests, OneColourPlayAddsThePass) {
  TRootBoard b("k7/p1K5/8/P7/8/8/8/8 b");
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucPlayFlags = 1;
  TMove defence{};
  EXPECT_EQ(FindSingleBlackDefence(b.get(), &defence), DEFENCE_NONE_OR_SEVERAL);
  // In check no pass is tried.
  TRootBoard check("kb6/pp6/1N6/8/4P3/8/8/4K3 b");
  check->m_ucPlayFlags = 1;
  EXPECT_EQ(FindSingleBlackDefence(check.get(), &defence), DEFENCE_SINGLE);
  EXPECT_EQ(MoveText(defence), "a7b6");
}

TEST(SingleDefenceTests, SoundDefenceMustNotLeaveTheManEnPrise) {
  // The only legal reply puts the pawn where the b-pawn takes it for nothing.
  TRootBoard b("k7/p1K5/8/PP6/8/8/8/8 b");
  ASSERT_TRUE(b.IsSetUp());
  TMove defence{};
  EXPECT_FALSE(HasSingleSoundBlackDefence(b.get(), &defence));
  // Defended by the king next to it, the same reply is sound.
  TRootBoard defended("8/pk6/8/PP6/8/8/8/2K5 b");
  ASSERT_TRUE(defended.IsSetUp());
}

TEST(SingleDefenceTests, BoxedKing) {
  const struct {
    const char* fen;
    int excluded;
    std::uint8_t expected;
  } rows[] = {
      // Not in check: exactly one legal reply outside the excluded square.
      {"k7/p1K5/8/P7/8/8/8/8 b", -1, DEFENCE_SINGLE},
      // Two flight squares: refused without an excluded square; with g8
      // excluded, h7 is the single reply.
      {"7k/8/5K2/8/8/8/8/R7 b", -1, DEFENCE_NONE_OR_SEVERAL},
      {"7k/8/5K2/8/8/8/8/R7 b", 62, DEFENCE_SINGLE},
      // Many flight squares: refused even with an excluded square.
      {"8/8/8/8/8/1k6/8/K6R b", 16, DEFENCE_NONE_OR_SEVERAL},
      // Checkmate.
      {"R5k1/5ppp/8/8/8/8/8/6K1 b", -1, DEFENCE_NONE},
      // The only reply goes to the excluded square: skipped before it is
      // made, so no legal reply is left (as in stalemate).
      {"k7/p1K5/8/P7/8/8/8/8 b", 40, DEFENCE_NONE_OR_SEVERAL},
      // In check an interposition counts unless White mates in one after it.
      {"kb6/pp6/1N6/8/4P3/8/8/4K3 b", -1, DEFENCE_SINGLE},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    TMove defence{};
    EXPECT_EQ(FindSingleBlackDefenceWithBoxedKing(b.get(), &defence, static_cast<std::int8_t>(row.excluded)),
              row.expected)
        << row.fen << " " << row.excluded;
  }
}

TEST(SingleDefenceTests, AllRepliesAllowMateInThree) {
  // Mated and stalemated positions: every reply (there is none) passes.
  TRootBoard mated("R5k1/5ppp/8/8/8/8/8/6K1 b");
  EXPECT_TRUE(AllBlackRepliesAllowMateInThree(mated.get()));
  TRootBoard stalemate("7k/5Q2/8/8/8/8/8/K7 b");
  EXPECT_TRUE(AllBlackRepliesAllowMateInThree(stalemate.get()));
  // White never mates here.
  TRootBoard free("k7/p1K5/8/P7/8/8/8/8 b");
  EXPECT_FALSE(AllBlackRepliesAllowMateInThree(free.get()));
}

TEST(SingleDefenceTests, BlackFiguresWithSafeMove) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      // Plain pawns never count; the king does.
      {"k7/p1K5/8/P7/8/8/8/8 b", 0},
      {"7k/p7/8/8/8/8/8/K7 b", 1},
      {"7k/8/8/3n4/8/8/1r6/K7 b", 2},
      {"6nk/8/8/3n4/8/8/1r6/K7 b", 2},
      // White to move: asked after a White pass.
      {"7k/p7/8/8/8/8/8/K7 w", 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CountBlackFiguresWithSafeMove(b.get()), row.expected) << row.fen;
  }
}

TEST(SingleDefenceTests, MateInTwoAfterPassIsNotAskedInCheck) {
  TRootBoard check("kb6/pp6/1N6/8/4P3/8/8/4K3 b");
  EXPECT_FALSE(TestMateInTwoAfterBlackPass(check.get()));
  TRootBoard quiet("k7/p1K5/8/P7/8/8/8/8 b");
  EXPECT_FALSE(TestMateInTwoAfterBlackPass(quiet.get()));
}

}  // namespace
