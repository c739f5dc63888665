// The slot hash and the board order of register items.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "register/register_item.h"
#include "register/temporary_register_hash.h"
#include "register_test_support.h"

namespace {

using register_test::MakeBoard;

struct THashCase {
  const char* m_sName;
  TChessboard m_Board;
  std::uint32_t m_uiHash;
};

// Each value worked out by hand: code x (square + 1)^2, summed.
TEST(TemporaryRegisterHash, HandComputedBoards) {
  const std::vector<THashCase> cases = {
      {"empty board", MakeBoard({}), 0},
      {"white king a1", MakeBoard({{0, WHITE_KING}}), 0x41},
      // 0x41 * 25 + 0x81 * 61^2 = 1625 + 480009
      {"kings e1 e8", MakeBoard({{4, WHITE_KING}, {60, BLACK_KING}}), 481634},
      // 0x41 * 1 + 0x4C * 64^2 = 65 + 311296
      {"king a1 queen h8", MakeBoard({{0, WHITE_KING}, {63, WHITE_QUEEN}}), 311361},
      // 0x41 * 20^2 + 0x81 * 9^2 = 26000 + 10449
      {"kings d3 a2", MakeBoard({{19, WHITE_KING}, {8, BLACK_KING}}), 36449},
      // 0x41 * 23^2 + 0x81 * 4^2 = 34385 + 2064: the same hash as d3/a2
      {"kings g3 d1", MakeBoard({{22, WHITE_KING}, {3, BLACK_KING}}), 36449},
  };
  for (const THashCase& c : cases) EXPECT_EQ(TemporaryRegisterHash(c.m_Board.m_ucSquares), c.m_uiHash) << c.m_sName;
}

TEST(TemporaryRegisterHash, EverySquareWeighsByItsIndexSquared) {
  for (int square = 0; square < 64; ++square) {
    const TChessboard board = MakeBoard({{square, BLACK_PAWN}});
    EXPECT_EQ(TemporaryRegisterHash(board.m_ucSquares), 0x82u * (square + 1) * (square + 1)) << square;
  }
}

// The hash as its definition reads, byte by byte: the computed one must give
// the same value for any bytes, the largest included.
TEST(TemporaryRegisterHash, AgreesWithTheSumOverRandomAndFullBoards) {
  std::mt19937 random(64);
  std::vector<std::array<TFigureCode, 64>> boards(2000);
  for (auto& board : boards) {
    for (TFigureCode& square : board) square = static_cast<TFigureCode>(random() % 4 == 0 ? random() : 0);
  }
  boards.emplace_back();
  boards.back().fill(0xFF);
  for (const auto& board : boards) {
    std::uint32_t expected = 0;
    for (std::uint32_t i = 0; i < 64; ++i) expected += static_cast<std::uint32_t>(board[i]) * (i + 1) * (i + 1);
    ASSERT_EQ(TemporaryRegisterHash(board.data()), expected);
  }
  static_assert(TemporaryRegisterHash(std::array<TFigureCode, 64>{0x41}.data()) == 0x41);
}

TChessboardRegisterItem ItemOf(const TChessboard& board) {
  TChessboardRegisterItem item;
  std::copy(std::begin(board.m_ucSquares), std::end(board.m_ucSquares), item.m_ucSquares);
  return item;
}

TEST(BoardOrder, LastWordComparedAsSigned) {
  // Square 63 is the top byte of the last word: a Black man (0x8_) makes the
  // word negative, so that board comes first.
  const TChessboardRegisterItem white = ItemOf(MakeBoard({{63, WHITE_ROOK}}));
  const TChessboardRegisterItem black = ItemOf(MakeBoard({{63, BLACK_ROOK}}));
  EXPECT_TRUE(black < white);
  EXPECT_FALSE(white < black);
  // An empty square 63 lies between the two.
  const TChessboardRegisterItem empty = ItemOf(MakeBoard({}));
  EXPECT_TRUE(black < empty);
  EXPECT_TRUE(empty < white);
}

TEST(BoardOrder, FirstUnequalWordDecidesAndSquareZeroIsTheLowByte) {
  // Square 0 is the low byte of the first word: a man there is outweighed by
  // any man on square 1 of the same word.
  const TChessboardRegisterItem low = ItemOf(MakeBoard({{0, BLACK_QUEEN}}));
  const TChessboardRegisterItem high = ItemOf(MakeBoard({{1, WHITE_PAWN}}));
  EXPECT_TRUE(low < high);
  // The first word decides even when a later word points the other way.
  const TChessboardRegisterItem firstWordSmaller = ItemOf(MakeBoard({{2, WHITE_KING}, {40, WHITE_QUEEN}}));
  const TChessboardRegisterItem firstWordLarger = ItemOf(MakeBoard({{2, WHITE_PAWN}}));
  EXPECT_TRUE(firstWordSmaller < firstWordLarger);
  EXPECT_FALSE(firstWordSmaller < firstWordSmaller);
  EXPECT_TRUE(firstWordSmaller == firstWordSmaller);
}

TEST(RegisterItem, ResultWordHasMovesMateInTheLowHalf) {
  TTemporaryRegisterItem item{};
  item.SetResultWord(NewEntryResultWord(7, true));
  EXPECT_EQ(item.MovesMate, 7);
  EXPECT_EQ(item.MovesNoMate, 0);
  item.SetResultWord(NewEntryResultWord(9, false));
  EXPECT_EQ(item.MovesMate, 0);
  EXPECT_EQ(item.MovesNoMate, 9);
  EXPECT_EQ(item.ResultWord(), 9u << 16);
}

}  // namespace
