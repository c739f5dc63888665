#include <gtest/gtest.h>

#include <cstring>

#include "board/heuristics_key.h"
#include "move_test_helpers.h"
#include "predicates/black_mobility.h"

namespace {

using movetest::TRootBoard;

TEST(BlackMobility, CountsMenWithALegalMove) {
  const struct {
    const char* fen;
    int withPushes, withoutPushes;
  } rows[] = {
      // The king and a pawn with a free push; a blocked pawn never counts.
      {"7k/8/p7/4p3/4P3/8/8/K7 b", 2, 1},
      // A pawn that can take counts either way.
      {"7k/8/8/4p3/3PP3/8/8/K7 b", 2, 2},
      // Stalemate: nothing counts.
      {"7k/5Q2/8/8/8/8/8/K7 b", 0, 0},
      // A pinned knight does not count.
      {"4k3/8/8/4n3/8/8/8/K3R3 b", 1, 1},
      // White to move: asked after a White pass.
      {"7k/8/p7/8/8/8/8/K7 w", 2, 1},
      // White passes in check: the pinned knight giving it counts.
      {"4k3/8/8/8/4n3/8/5K2/4R3 w", 2, 2},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    EXPECT_EQ(CountMobileBlackFigures(b.get(), true), row.withPushes) << row.fen;
    EXPECT_EQ(CountMobileBlackFigures(b.get(), false), row.withoutPushes) << row.fen;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(BlackMobility, MobileNonPawnFigure) {
  const struct {
    const char* fen;
    int expected;
  } rows[] = {
      {"7k/8/8/p7/8/8/8/K7 b", 1},
      // The king has no step; the pawn does not count.
      {"7k/5Q2/8/p7/8/8/8/K7 b", 0},
      // A boxed king and a pinned knight; the same knight unpinned.
      {"R3n2k/6pp/5N2/8/8/8/8/K7 b", 0},
      {"4n2k/R5pp/5N2/8/8/8/8/K7 b", 1},
      {"4k3/8/8/8/4n3/8/5K2/4R3 w", 1},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(HasMobileBlackNonPawnFigure(b.get()), row.expected) << row.fen;
  }
}

TEST(BlackMobility, MoveAfterWhitePass) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      {"7k/8/8/8/8/8/8/K7 b", true},
      {"7k/8/8/8/8/8/8/K7 w", true},
      // Stalemate, with either side to move.
      {"7k/5Q2/8/8/8/8/8/K7 b", false},
      {"7k/5Q2/8/8/8/8/8/K7 w", false},
      // White passed in check: the checking man counts.
      {"4k3/3ppp2/3p1p2/8/4n3/8/5K2/4R3 w", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackMoveAfterWhitePass(b.get()), row.expected) << row.fen;
  }
}

TEST(BlackMobility, ActiveFigures) {
  const struct {
    const char* fen;
    int expected;
    const char* why;
  } rows[] = {
      {"n6k/2p5/1p6/8/8/K7/8/7r b", 1, "the rook moves; the knight's jumps are held by its own pawns"},
      {"4k3/8/8/8/4r3/8/8/K3R3 b", 1, "a rook pinned on the file moves along it"},
      {"4k3/8/8/8/4b3/8/8/K3R3 b", 0, "a bishop pinned on the file"},
      {"4k3/8/8/8/4b3/8/8/K3R3 w", 0, "White to move: judged after a pass"},
      {"7k/8/8/8/8/8/8/K5b1 w", 1, "White to move, a free bishop"},
      {"7k/8/8/8/8/p7/8/K7 b", 0, "king and pawns are no figures"},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(CountActiveBlackFigures(b.get()), row.expected) << row.why;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(BlackMobility, KeptBlockedFiguresAreNotActive) {
  TRootBoard b("2r4k/8/8/8/8/8/8/K5b1 b");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_EQ(CountActiveBlackFigures(b.get()), 2);
  ASSERT_NE(AddDontLetFigureUnblockSquare(b.get(), SquareAt(2, 7)), KEPT_BLOCKED_NOT_ADDED);
  EXPECT_EQ(CountActiveBlackFigures(b.get()), 1);
}

}  // namespace
