#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/blocked_figures.h"
#include "predicates/stuck_white_figures.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

struct TRow {
  const char* fen;
  const char* square;
  bool expected;
};

TEST(BlockedFigures, BlackFigure) {
  const TRow rows[] = {
      {"rn5k/p7/8/8/8/8/8/K7 b", "a8", true},
      {"r6k/p7/8/8/8/8/8/K7 b", "a8", false},
      // A pawn on h5: blocked in front and nothing to take on g4.
      {"7k/8/8/7p/7P/8/8/K7 b", "h5", true},
      {"7k/8/8/7p/6PP/8/8/K7 b", "h5", false},
      {"7k/8/8/7p/8/8/8/K7 b", "h5", false},
      // The king, a capture-only pawn and an empty square count as blocked.
      {"7k/8/8/8/8/8/8/K7 b", "h8", true},
      {"7k/8/8/4x3/8/8/8/K7 b", "e5", true},
      {"7k/8/8/8/8/8/8/K7 b", "d4", true},
      // A knight whose every square holds a Black man; the Black king counts here.
      {"n7/2p5/1p6/8/8/8/8/K6k b", "a8", true},
      {"n7/2k5/1p6/8/8/8/8/K7 b", "a8", true},
      {"n7/2p5/8/8/8/8/8/K6k b", "a8", false},
      // A bishop and a queen need all their neighbours of their lines held.
      {"1n1n3k/2b5/1p1p4/8/8/8/8/K7 b", "c7", true},
      {"1n5k/2b5/1p1p4/8/8/8/8/K7 b", "c7", false},
      {"1nrn3k/1pqp4/1ppp4/8/8/8/8/K7 b", "c7", true},
      {"1nrn3k/1pq5/1ppp4/8/8/8/8/K7 b", "c7", false},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(IsBlackFigureBlocked(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen << " " << row.square;
  }
}

TEST(BlockedFigures, WhiteFigure) {
  const TRow rows[] = {
      // A free edge square next to the Black king that no other man covers counts as held.
      {"7K/8/8/8/8/P1P5/1B6/1kN5 w", "b2", true},
      // ... but not when another White man covers it.
      {"7K/8/8/8/8/P1P5/1BN5/1kN5 w", "b2", false},
      // The White king does not block its own rook; a knight does.
      {"7k/8/8/8/8/8/P7/RK6 w", "a1", false},
      {"7k/8/8/8/8/8/P7/RN5K w", "a1", true},
      // A knight whose squares hold White men.
      {"7k/8/8/8/8/1P6/2P5/N6K w", "a1", true},
      {"7k/8/8/8/8/1P6/8/N6K w", "a1", false},
      // Pawns and the king are blocked by this test.
      {"7k/8/8/8/8/8/4P3/K7 w", "e2", true},
      {"7k/8/8/8/8/8/8/K7 w", "a1", true},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    std::uint8_t before[64];
    std::memcpy(before, b->m_ucSquares, 64);
    EXPECT_EQ(IsWhiteFigureBlocked(b.get(), Sq(row.square)), row.expected) << row.fen << " " << row.square;
    EXPECT_EQ(std::memcmp(before, b->m_ucSquares, 64), 0) << row.fen;
  }
}

TEST(BlockedFigures, StuckWhiteFigure) {
  const TRow rows[] = {
      // Walled in by White men.
      {"7k/8/8/8/8/8/1P6/B3K3 w", "a1", true},
      {"7k/8/8/8/8/8/P7/R3K3 w", "a1", false},
      // A knight on h1: f2 and g3 empty, each taken back by a Black pawn.
      {"7k/8/8/8/7p/4p3/8/K6N w", "h1", true},
      {"7k/8/8/8/7p/8/8/K6N w", "h1", false},
      // Guarded by rooks, and no other White man bears on f2 or g3; a queen
      // bearing on f2 opens it.
      {"5rrk/8/8/8/8/8/8/K6N w", "h1", true},
      {"5rrk/8/8/8/8/8/3Q4/K6N w", "h1", false},
      // A Black piece on a knight square can be taken.
      {"7k/8/8/8/5p2/6b1/8/K6N w", "h1", false},
      // A White pawn on f2 that can neither push nor take closes f2; one that
      // can take on e3 does not.
      {"7k/8/8/8/5p2/5p2/5P2/K6N w", "h1", true},
      {"7k/8/8/8/5p2/4np2/5P2/K6N w", "h1", false},
      // Only knights are stuck beyond the blocked test.
      {"5rrk/8/8/8/8/8/8/K6B w", "h1", false},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    EXPECT_EQ(IsWhiteFigureStuck(b.get(), Sq(row.square)), row.expected) << row.fen << " " << row.square;
    EXPECT_EQ(CountBlockedWhiteFigures(b.get()), row.expected ? 1 : 0) << row.fen;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(BlockedFigures, KnightSquareBoxedInByBlackMen) {
  const TRow rows[] = {
      {"7K/8/8/8/8/1p6/2p5/7k w", "a1", true},
      // The Black king does not box a square in.
      {"7K/8/8/8/8/1p6/2k5/8 w", "a1", false},
      {"7K/8/8/8/8/1p6/8/7k w", "a1", false},
      // What stands on the square itself is not looked at.
      {"7K/8/8/8/8/1p6/2p5/N6k w", "a1", true},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(IsKnightSquareBoxedInByBlackMen(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen;
  }
}

}  // namespace
