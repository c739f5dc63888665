#include <gtest/gtest.h>

#include "board/square_masks.h"
#include "test_positions.h"

namespace {

// The word-wise read must name exactly the squares IsWhite names, on every
// rank and file, whatever the Black codes beside them.
TEST(SquareMasks, WhiteMenSquaresAreTheSquaresIsWhiteNames) {
  const char* const fens[] = {
      "4k3/8/8/8/8/8/8/4K3 w",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
      "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/k3K3 w",
      "K5Q1/1x6/8/8/8/8/6x1/q6k w",  // capture-only pawns and the corners
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w",
  };
  for (const char* fen : fens) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, fen)) << fen;
    std::uint64_t expected = 0;
    for (int s = 0; s < 64; ++s)
      if (IsWhite(board.m_ucSquares[s])) expected |= std::uint64_t{1} << s;
    EXPECT_EQ(WhiteMenSquares(&board), expected) << fen;
  }
}

}  // namespace
