#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "move_test_helpers.h"
#include "predicates/controlled_squares.h"

namespace {

using movetest::Sq;
using movetest::SquareName;
using movetest::TRootBoard;

std::vector<std::string> Controlled(TChessboard* b, const char* square) {
  TControlledSquares list;
  ListSquaresControlledByMan(b, Sq(square), &list);
  std::vector<std::string> names;
  for (const std::uint8_t s : list) names.push_back(SquareName(s));
  return movetest::Sorted(names);
}

std::vector<std::string> Names(std::initializer_list<const char*> squares) {
  std::vector<std::string> names(squares.begin(), squares.end());
  return movetest::Sorted(names);
}

TEST(ListSquaresControlledByMan, AQueenInTheOpenControlsAll27Squares) {
  TRootBoard b("7k/8/8/8/3Q4/8/8/K7 w", 9);
  ASSERT_TRUE(b.IsSetUp());
  TControlledSquares list;
  ListSquaresControlledByMan(b.get(), Sq("d4"), &list);
  EXPECT_EQ(list.m_ucCount, 27);
  for (const std::uint8_t s : list) {
    const int df = FileOf(s) - 3, dr = RankOf(s) - 3;
    EXPECT_TRUE(df == 0 || dr == 0 || df == dr || df == -dr) << SquareName(s);
  }
}

TEST(ListSquaresControlledByMan, ByKindAndPin) {
  struct TRow {
    const char* fen;
    const char* square;
    std::vector<std::string> expected;
  };
  const TRow rows[] = {
      // A rook pinned along the a-file keeps only its file, up to the men at its ends.
      {"r6k/8/8/8/R7/8/8/K7 w", "a4", Names({"a1", "a2", "a3", "a5", "a6", "a7", "a8"})},
      // A line stops at the first man, whatever stands there.
      {"7k/8/8/8/1P1B4/8/8/K7 w", "d4",
       Names({"a7", "b6", "c5", "c3", "b2", "a1", "e5", "f6", "g7", "h8", "e3", "f2", "g1"})},
      // A knight pinned against its king lists nothing; a free one its jumps.
      {"7k/8/8/4b3/8/8/1N6/K7 w", "b2", {}},
      {"7k/8/8/8/8/8/1N6/K7 w", "b2", Names({"a4", "c4", "d3", "d1"})},
      // A king lists its neighbours, whatever stands there.
      {"7k/8/8/8/8/8/PP6/K7 w", "a1", Names({"a2", "b2", "b1"})},
      // Pawns: the two capture squares of either colour, by the pin.
      {"7k/8/8/8/8/8/3P4/K7 w", "d2", Names({"c3", "e3"})},
      {"7k/8/8/8/4p3/8/8/K7 w", "e4", Names({"d3", "f3"})},
      {"7k/6p1/8/4B3/8/8/8/K7 w", "g7", Names({"f6"})},
      {"7k/8/8/8/8/8/8/K7 w", "d4", {}},
  };
  for (const TRow& row : rows) {
    TRootBoard b(row.fen, 9);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(Controlled(b.get(), row.square), row.expected) << row.fen << " " << row.square;
  }
}

}  // namespace
