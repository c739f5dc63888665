#include <gtest/gtest.h>

#include <cstdint>
#include <random>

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

// Every read, vector or word trick, names exactly the squares its byte test
// names, on boards of random bytes (codes no position holds included) and
// on boards where one byte value fills a run of squares.
TEST(SquareMasks, EveryReadNamesTheSquaresItsByteTestNames) {
  std::mt19937 engine(64);
  std::uniform_int_distribution<int> byte(0, 255);
  const TFigureCode masks[] = {WHITE_ROOK_OR_QUEEN, WHITE_BISHOP_OR_QUEEN, BLACK_ROOK_OR_QUEEN, BLACK_BISHOP_OR_QUEEN,
                               BLACK_PAWN};
  const TFigureCode codes[] = {WHITE_KNIGHT, BLACK_KNIGHT, BLACK_CAPTURE_ONLY_PAWN, EMPTY, 0xFF};
  const auto squaresWhere = [](const TChessboard& board, auto test) {
    std::uint64_t set = 0;
    for (int s = 0; s < 64; ++s)
      if (test(board.m_ucSquares[s])) set |= std::uint64_t{1} << s;
    return set;
  };
  for (int i = 0; i < 2000; ++i) {
    TChessboard board;
    const TFigureCode fill = static_cast<TFigureCode>(byte(engine));
    for (auto& square : board.m_ucSquares) square = i % 4 == 0 ? fill : static_cast<TFigureCode>(byte(engine));
    if (i % 4 == 0) board.m_ucSquares[byte(engine) % 64] = EMPTY;

    const std::uint64_t white = squaresWhere(board, [](TFigureCode c) { return IsWhite(c); });
    const std::uint64_t black = squaresWhere(board, [](TFigureCode c) { return IsBlack(c); });
    const std::uint64_t occupied = squaresWhere(board, [](TFigureCode c) { return c != EMPTY; });
    ASSERT_EQ(square_masks::MenOfColour(&board, WHITE), white);
    ASSERT_EQ(square_masks::by_words::MenOfColour(&board, WHITE), white);
    ASSERT_EQ(square_masks::MenOfColour(&board, BLACK), black);
    ASSERT_EQ(square_masks::by_words::MenOfColour(&board, BLACK), black);
    ASSERT_EQ(square_masks::NonEmpty(&board), occupied);
    ASSERT_EQ(square_masks::by_words::NonEmpty(&board), occupied);
    for (const TFigureCode mask : masks) {
      const std::uint64_t matching = squaresWhere(board, [mask](TFigureCode c) { return (c & mask) == mask; });
      ASSERT_EQ(square_masks::MenMatching(&board, mask), matching) << int{mask};
      ASSERT_EQ(square_masks::by_words::MenMatching(&board, mask), matching) << int{mask};
    }
    for (const TFigureCode code : codes) {
      const std::uint64_t holding = squaresWhere(board, [code](TFigureCode c) { return c == code; });
      ASSERT_EQ(square_masks::MenOfCode(&board, code), holding) << int{code};
      ASSERT_EQ(square_masks::by_words::MenOfCode(&board, code), holding) << int{code};
    }
  }
}

}  // namespace
