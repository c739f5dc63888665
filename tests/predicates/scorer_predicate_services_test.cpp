// The Black men White wins through a square just vacated (each slider line
// through the square, the ranks of the men, the guard of the target and the
// pins of the slider), and the best capture White has at once.

#include "predicates/scorer_predicate_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// "target<slider" texts of the men won through the square.
std::vector<std::string> WonThrough(TChessboard* board, const char* square) {
  std::uint8_t squares[8], sliders[8];
  const std::uint8_t n = ListBlackMenWonThroughVacatedSquare(board, Sq(square), squares, sliders);
  std::vector<std::string> won;
  for (int i = 0; i < n; ++i) won.push_back(movetest::SquareName(squares[i]) + "<" + movetest::SquareName(sliders[i]));
  return won;
}

TEST(ListBlackMenWonThroughVacatedSquare, SlidersThroughTheSquare) {
  const struct {
    const char* fen;
    const char* square;
    std::vector<std::string> expected;
    const char* why;
  } cases[] = {
      {"7k/n7/8/8/8/8/8/R3K3 w", "a4", {"a7<a1"}, "a loose knight behind the square"},
      {"1b5k/n7/8/8/8/8/8/R3K3 w", "a4", {}, "the bishop guards the knight"},
      {"1b5k/q7/8/8/8/8/8/R3K3 w", "a4", {"a7<a1"}, "a queen is worth the rook even when guarded"},
      {"k7/n7/8/8/8/8/8/R3K3 w", "a4", {}, "the Black king stands next to the knight"},
      {"7k/p7/8/8/8/8/8/R3K3 w", "a4", {}, "a plain pawn is no target"},
      {"7k/n7/8/8/R7/8/8/4K3 w", "a4", {}, "the square is not empty"},
      {"7k/3n4/8/8/5b2/8/3R4/2K5 w", "d5", {}, "the rook may not leave the pin line"},
      {"7k/3n4/8/8/8/8/3R4/2K5 w", "d5", {"d7<d2"}, "the same rook unpinned"},
      {"7k/8/5r2/8/3B4/8/8/K7 w", "e5", {"f6<d4"}, "a bishop on the diagonal"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    const TChessboard before = *board.get();
    EXPECT_EQ(WonThrough(board.get(), c.square), c.expected) << c.fen << ": " << c.why;
    EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before)) << c.fen;
  }
}

TEST(ListBlackMenWonThroughVacatedSquare, OnlyRooksInTheDepthVariant) {
  TRootBoard board("7k/n7/8/8/8/8/8/Q3K3 w");
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(WonThrough(board.get(), "a4"), std::vector<std::string>{"a7<a1"});
  board->m_usNodeFlags |= NF_DEPTH_VARIANT;
  EXPECT_EQ(WonThrough(board.get(), "a4"), std::vector<std::string>{});
}

TEST(GetBestImmediateWhiteCaptureValue, WhatWhiteTakesAtOnce) {
  const struct {
    const char* fen;
    int expected;
    const char* why;
  } cases[] = {
      {"r6k/8/8/8/8/8/8/R3K3 w", 5, "Rxa8"},
      {"r6k/8/8/8/8/3n4/8/R3K3 w", 0, "in check from the knight only the king may take, and it reaches nothing"},
      {"7k/8/8/8/8/8/3q4/4K3 w", 9, "the king takes the checking queen"},
      {"7k/8/8/8/8/8/x7/R3K3 w", 1, "a capture-only pawn counts"},
      {"7k/8/8/8/8/8/p7/R3K3 w", 0, "a plain pawn does not"},
  };
  for (const auto& c : cases) {
    TRootBoard board(c.fen);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(GetBestImmediateWhiteCaptureValue(board.get()), c.expected) << c.fen << ": " << c.why;
  }
}

// The White men other than the king that can come to guard a square; the
// king's approaches, castlings and discovering steps are never listed.
TEST(GenerateWhiteNonKingMovesGuardingSquare, MenOtherThanTheKing) {
  const struct {
    const char* fen;
    const char* square;
    std::vector<std::string> expected;
    const char* why;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K2R w", "f3", {"h1f1", "h1h3"}, "the king's e2, f2 and castling left out"},
      {"4k3/8/8/8/8/8/8/R3K3 w", "h1", {}, "only king steps uncover the a1 rook"},
      {"4k3/1P6/8/8/8/8/8/4K3 w", "d6", {"b7b8b", "b7b8q"}, "the new figure guards the diagonal"},
      {"4k3/1P6/8/8/8/8/8/4K3 w", "d7", {"b7b8n"}, "a knight's jump from b8"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    const TChessboard before = *board.get();
    TMove moves[MAX_MOVES];
    const int n =
        GenerateWhiteNonKingMovesGuardingSquare(board.get(), FileOf(Sq(row.square)), RankOf(Sq(row.square)), moves);
    EXPECT_EQ(movetest::Sorted(movetest::Texts(moves, n)), row.expected) << row.fen << ": " << row.why;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << row.fen;
  }
}

}  // namespace
