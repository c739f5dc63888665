// White's control of squares around the Black king: line pieces seeing
// through White men (through one with the piece lists, through any number
// of other kinds without), the queen sharing a flight's neighbour, and a
// heavy piece fencing the king two lines away.

#include "predicates/white_control_tests.h"

#include <gtest/gtest.h>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// The answer for the square with the piece lists as set up (valid) and on
// a copy whose lists are marked invalid (the scanning path).
struct TBothPaths {
  bool lists;
  bool scanning;
};

TBothPaths Controlled(const char* fen, const char* square) {
  TRootBoard board(fen, 5);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  EXPECT_TRUE(board->m_bWhiteListsValid) << fen;
  const int s = Sq(square);
  TChessboard scanning = *board.get();
  scanning.m_bWhiteListsValid = false;
  return {IsSquareAttackedByWhiteUsingPieceLists(board.get(), FileOf(s), RankOf(s)),
          IsSquareAttackedByWhiteUsingPieceLists(&scanning, FileOf(s), RankOf(s))};
}

TEST(IsSquareAttackedByWhiteUsingPieceLists, LinesThroughWhiteMen) {
  const struct {
    const char* fen;
    const char* square;
    bool lists;
    bool scanning;
    const char* why;
  } rows[] = {
      {"7k/8/8/8/4N3/8/8/K3R3 w", "e6", true, true, "the rook sees through one knight"},
      {"7k/8/8/8/4N3/4B3/8/K3R3 w", "e6", false, true, "two men: only the scanning path sees through"},
      {"7k/8/8/8/4P3/8/8/K3R3 w", "e6", false, false, "a White pawn blocks"},
      {"7k/8/8/8/4n3/8/8/K3R3 w", "e6", false, false, "a Black man blocks"},
      {"7k/8/8/4K3/8/8/8/8 w", "e6", true, true, "the White king next to the square"},
      {"7k/8/4K3/8/8/8/8/8 w", "e6", true, true, "the White king on the square"},
      {"7k/8/8/3P4/8/8/8/K7 w", "e6", true, true, "a pawn attacks diagonally forward"},
      {"7k/8/8/4P3/8/8/8/K7 w", "e6", false, false, "not straight ahead"},
      {"7k/8/8/8/8/8/6N1/K6B w", "e4", true, true, "the bishop sees through the knight on g2"},
  };
  for (const auto& row : rows) {
    const TBothPaths got = Controlled(row.fen, row.square);
    EXPECT_EQ(got.lists, row.lists) << row.fen << ": " << row.why;
    EXPECT_EQ(got.scanning, row.scanning) << row.fen << ": " << row.why;
  }
}

TEST(QueenSharesFlightNeighbour, BlackGuardOnTheSharedSquare) {
  // Around g7 only f6 is attacked by the queen and by further White men
  // (the rook on f1, the knight on e4); the knight on d7 guards f6.
  TRootBoard open("k7/8/8/8/3QN3/8/8/K4R2 w", 5);
  ASSERT_TRUE(open.IsSetUp());
  EXPECT_TRUE(QueenSharesFlightNeighbour(open.get(), 6, 6));
  TRootBoard guarded("k7/3n4/8/8/3QN3/8/8/K4R2 w", 5);
  ASSERT_TRUE(guarded.IsSetUp());
  EXPECT_FALSE(QueenSharesFlightNeighbour(guarded.get(), 6, 6));
  // The queen alone on each neighbour is not enough.
  TRootBoard alone("k7/8/8/8/3Q4/8/8/K7 w", 5);
  ASSERT_TRUE(alone.IsSetUp());
  EXPECT_FALSE(QueenSharesFlightNeighbour(alone.get(), 6, 6));
}

TEST(DoesHeavyPieceFenceBlackKing, TwoLinesAway) {
  const struct {
    const char* fen;
    bool expected;
    const char* why;
  } rows[] = {
      {"8/8/2n1k3/8/8/2R5/8/K7 w", true, "c3 controls c6 along the file, whatever stands there"},
      {"8/8/2n1k3/2P5/8/2R5/8/K7 w", false, "the file is closed on c5"},
      {"8/8/4k3/8/8/1R6/8/K7 w", false, "three files away"},
      {"8/8/4k3/8/4R3/8/8/K7 w", true, "two ranks below on the king's file"},
      {"8/8/4k3/8/8/8/6Q1/K7 w", true, "the queen on g2 controls g6 along the file"},
      {"8/8/4k3/6p1/8/8/6Q1/K7 w", false, "a Black pawn closes the queen's file"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(DoesHeavyPieceFenceBlackKing(board.get()), row.expected) << row.fen << ": " << row.why;
    TChessboard scanning = *board.get();
    scanning.m_bWhiteListsValid = false;
    EXPECT_EQ(DoesHeavyPieceFenceBlackKing(&scanning), row.expected) << row.fen << " scanning: " << row.why;
  }
}

}  // namespace
