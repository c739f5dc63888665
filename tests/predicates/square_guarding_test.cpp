#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/square_guarding.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(GuardSquareTests, OneMan) {
  const struct {
    const char* fen;  // Black to move
    const char* from;
    const char* target;
    bool expected;
  } rows[] = {
      // The king steps next to the target onto a free, unattacked square.
      {"8/8/8/8/8/2k5/8/K7 b", "c3", "e3", true},
      {"8/8/8/8/8/2k5/8/K2R4 b", "c3", "e3", false},
      // Castling short brings the rook to f8, which sees f5 down the file.
      {"4k2r/8/8/8/8/8/8/K7 b", "e8", "f5", true},
      {"4k2r/8/5p2/8/8/8/8/K7 b", "e8", "f5", false},
      // Castling long: the rook on d8 sees d3.
      {"r3k3/8/8/8/8/8/8/K7 b", "e8", "d3", true},
      // A pawn's double step lands diagonally in front of a4.
      {"4k3/1p6/8/8/8/8/8/K7 b", "b7", "a4", true},
      {"4k3/1p6/1P6/8/8/8/8/K7 b", "b7", "a4", false},
      // A capture-promotion on e1 sees e5 up the empty file.
      {"7k/8/8/8/8/8/3p4/K3R3 b", "d2", "e5", true},
      {"7k/8/8/8/4P3/8/3p4/K3R3 b", "d2", "e5", false},
      // A rook reaches h8 by the corner a8 (h1 holds its own king).
      {"8/8/8/8/8/8/1K6/r6k b", "a1", "h8", true},
      // On the target's file: a single White man between can be taken;
      // nothing between ends the test.
      {"3r3k/8/8/3N4/8/8/8/K7 b", "d8", "d2", true},
      {"3r3k/8/8/8/8/8/8/K7 b", "d8", "d2", false},
      // A bishop moving onto the target, or to a square that sees it.
      {"2b4k/8/8/8/8/8/8/K7 b", "c8", "f5", true},
      {"2b4k/8/8/8/8/8/8/K7 b", "c8", "g4", true},
      {"2b4k/8/8/8/8/8/8/K7 b", "c8", "c7", false},
      // A bishop steps off the rank and unmasks the rook behind it.
      {"7k/8/8/8/r2b4/8/8/K7 b", "d4", "h4", true},
      {"7k/8/8/8/3b4/8/8/K2r4 b", "d4", "d8", true},
      // A rook steps off the diagonal and unmasks the bishop behind it; with
      // both its routes blocked nothing else helps it.
      {"k7/8/8/3p4/3rp3/8/8/b6K b", "d4", "g7", true},
      {"k7/8/8/3p4/3rp3/8/8/7K b", "d4", "g7", false},
      // A knight reaches a square a jump away from the target; pinned, it cannot.
      {"4k3/8/8/8/8/8/2n5/K7 b", "c2", "f5", true},
      {"4k3/8/8/4n3/8/8/8/K3R3 b", "e5", "b2", false},
      // The queen reaches a square on the target's line.
      {"7k/8/8/8/8/8/8/q6K b", "a1", "h7", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    EXPECT_EQ(CanBlackFigureComeToGuardSquare(b.get(), Sq(row.from), Sq(row.target)), row.expected)
        << row.fen << " " << row.from << " " << row.target;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(GuardSquareTests, CastlingNeedsMenUnmovedInTheLine) {
  TRootBoard root("4k2r/8/8/8/8/8/8/K7 b");
  ASSERT_TRUE(root.IsSetUp());
  EXPECT_TRUE(CanBlackFigureComeToGuardSquare(root.get(), Sq("e8"), Sq("f5")));
  // The rook went away and came back: a move of the line landed on h8.
  TChessboard* b = PlayLineByHand(root.get(), {"h8h7", "a1a2", "h7h8", "a2a1"});
  EXPECT_FALSE(CanBlackFigureComeToGuardSquare(b, Sq("e8"), Sq("f5")));
}

TEST(GuardSquareTests, AnyMan) {
  const struct {
    const char* fen;
    const char* target;
    bool expected;
  } rows[] = {
      // The knight standing on the target is never asked.
      {"8/8/8/4n3/8/8/8/k6K b", "e5", false},
      {"8/8/8/4n3/8/r7/8/k6K b", "e5", true},
      // A man frozen by a pin is skipped.
      {"4k3/8/8/4n3/8/8/8/K3R3 b", "c1", false},
      {"4k3/8/8/4n3/8/8/8/K2R4 b", "c1", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int x = Sq(row.target);
    EXPECT_EQ(CanAnyBlackFigureComeToGuardSquare(b.get(), FileOf(x), RankOf(x)), row.expected) << row.fen;
  }
}

}  // namespace
