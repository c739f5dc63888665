// The first White defender of a square (through a pinned White man in
// front of a line piece), clear paths with one square ignored, and Black
// line pieces stepping off a line.

#include "predicates/defender_search.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(FindWhiteDefenderWithXRay, FixedPositions) {
  constexpr int kNone = -1;
  const struct {
    const char* fen;
    const char* square;
    int expected;  // the out byte, kNone when nothing is found
    const char* why;
  } rows[] = {
      {"4r2k/8/8/8/8/8/R7/4K3 w", "e2", Sq("e1"), "the king first, even on a square Black guards"},
      {"4r2k/8/8/8/8/4R3/8/4K3 w", "e5", Sq("e3"), "a rook pinned on the file takes along the file"},
      {"4r2k/8/8/8/8/4R3/8/4K3 w", "c3", kNone, "the pinned rook may not leave the file"},
      {"3r3k/8/8/8/3P4/8/1B6/3K4 w", "e5", Sq("b2") + DEFENDER_BEHIND_PINNED, "the bishop behind a pinned pawn"},
      {"7k/8/8/8/8/4N3/8/K3R3 w", "e6", kNone, "a knight in front of the rook ends the ray"},
      {"7k/8/8/8/8/8/8/K3R3 w", "e6", Sq("e1"), "the open file"},
      {"7k/8/8/8/8/8/8/K5N1 w", "f3", Sq("g1"), "a knight's jump"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    std::uint8_t out = 0;
    const int found = FindWhiteDefenderWithXRay(board.get(), FileOf(s), RankOf(s), &out);
    EXPECT_EQ(found, row.expected == kNone ? 0 : 1) << row.fen << ": " << row.why;
    if (found != 0 && row.expected != kNone) {
      EXPECT_EQ(out, row.expected) << row.fen << ": " << row.why;
    }
  }
}

TEST(IsPathClearIgnoringSquare, JumpsLinesAndTheIgnoredSquare) {
  TRootBoard board("k7/8/8/8/3p4/8/8/K7 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  TChessboard before = *board.get();
  const TChessboard* b = board.get();
  // a1-h8 runs through the pawn on d4.
  EXPECT_FALSE(IsPathClearIgnoringSquare(b, 4, 4, 0, 0, 7, 7));
  EXPECT_TRUE(IsPathClearIgnoringSquare(b, 3, 3, 0, 0, 7, 7));
  EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, sizeof before.m_ucSquares), 0) << "d4 is put back";
  // A knight's jump is always clear; squares on no common line never are.
  EXPECT_TRUE(IsPathClearIgnoringSquare(b, 7, 7, 2, 2, 3, 4));
  EXPECT_FALSE(IsPathClearIgnoringSquare(b, 7, 7, 0, 0, 2, 3));
  // Along the fourth rank the pawn blocks unless it is the ignored square.
  EXPECT_FALSE(IsPathClearIgnoringSquare(b, 0, 0, 0, 3, 7, 3));
  EXPECT_TRUE(IsPathClearIgnoringSquare(b, 3, 3, 0, 3, 7, 3));
}

TEST(CanBlackLineFigureStepAside, ByKind) {
  const struct {
    const char* fen;
    const char* figure;
    TFigureCode code;
    int fileStep, rankStep;
    bool expected;
    const char* why;
  } rows[] = {
      {"k7/8/8/4r3/8/8/8/K7 w", "e5", BLACK_ROOK, 1, 0, true, "off the rank downwards"},
      {"k7/8/8/4r3/4P3/8/8/K7 w", "e5", BLACK_ROOK, 1, 0, true, "a White man below can be taken"},
      {"k7/8/4p3/4r3/4p3/8/8/K7 w", "e5", BLACK_ROOK, 1, 0, false, "own pawns above and below"},
      {"k7/8/8/3ppp2/8/8/8/K7 w", "e5", BLACK_ROOK, 0, 1, false, "own pawns on both sides"},
      {"k7/8/8/8/3b4/8/8/K7 w", "d4", BLACK_BISHOP, 1, 1, true, "the other diagonal is free"},
      {"k7/8/8/2p5/3b4/4p3/8/K7 w", "d4", BLACK_BISHOP, 1, 1, false, "both sides of the other diagonal held"},
      {"qnk5/pp6/p1p5/8/8/8/8/7K w", "a8", BLACK_QUEEN, 1, -1, false, "boxed in by own men"},
      {"qnk5/pp6/p7/8/8/8/8/7K w", "a8", BLACK_QUEEN, 1, -1, true, "a free square beyond b7"},
      {"k7/8/8/8/3n4/8/8/K7 w", "d4", BLACK_KNIGHT, 1, 1, false, "not a line piece"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(CanBlackLineFigureStepAside(board.get(), Sq("h1"), Sq(row.figure), row.code, row.fileStep, row.rankStep),
              row.expected)
        << row.fen << ": " << row.why;
  }
}

}  // namespace
