/*
 * Pins down the bit layout, text form and cache file name of a board placement packed into a
 * TChessboardId. Squares run from a1 to h8: an empty square takes one 0 bit, a man takes a 1 bit
 * and four bits of short code, low bit first. ToAlphanum6 cuts the bits into six-bit characters;
 * FromAlphanum6 and ToChessboard lead back to the squares. The texts and file names are compared
 * literally, so a change of bit order or alphabet fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/chessboard.h"
#include "board/position_id.h"
#include "test_positions.h"

namespace {

constexpr const char* OPENING = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w";
constexpr const char* OPENING_ID = "Jqc5yRmFkaBiF00000MVseDPVYKPRouv";

// Reports a bad FEN without stopping, because the fatal ASSERT macros cannot stand in a function
// that returns a value. The id is built from the squares alone, so the side to move is dropped
// here.
TChessboardId IdOf(const char* fen) {
  TChessboard board;
  EXPECT_TRUE(SetUpPosition(board, fen)) << fen;
  return TChessboardId(board.m_ucSquares);
}

// Turns the outcome into text, so that one comparison covers both a missing error and a wrong
// message.
template <typename F>
std::string PositionIdErrorOf(F&& action) {
  try {
    action();
  } catch (const TPositionIdError& e) {
    return e.what();
  }
  return "<no exception>";
}

}  // namespace

TEST(PositionId, OpeningPosition) {
  const TChessboardId id = IdOf(OPENING);
  // 32 men at 5 bits and 32 empty squares at 1 bit give 160 + 32 = 192 bits, which is 32
  // characters.
  EXPECT_EQ(id.m_shBitCount, 192);
  EXPECT_EQ(ToAlphanum6(id), OPENING_ID);
  EXPECT_EQ(TablebaseCacheFileName(id), std::string("./SavedTmpSyzygyData/") + OPENING_ID + ".hieu70.lichess");
}

TEST(PositionId, SmallPlacementsAndTheirBits) {
  std::uint8_t squares[64] = {};
  TChessboardId empty(squares);
  EXPECT_EQ(empty.m_shBitCount, 64);
  EXPECT_EQ(ToAlphanum6(empty), "00000000000");

  squares[0] = WHITE_KING;
  const TChessboardId whiteKing(squares);
  EXPECT_EQ(whiteKing.m_shBitCount, 68);
  EXPECT_EQ(whiteKing.m_ucBits[0], 0x01);
  EXPECT_EQ(ToAlphanum6(whiteKing), "100000000000");

  squares[0] = BLACK_KING;
  const TChessboardId blackKing(squares);
  EXPECT_EQ(blackKing.m_ucBits[0], 0x03);
  EXPECT_EQ(ToAlphanum6(blackKing), "300000000000");

  // Two bare kings: 72 bits, 12 characters; h8 is the last square.
  squares[0] = WHITE_KING;
  squares[63] = BLACK_KING;
  const TChessboardId kings(squares);
  EXPECT_EQ(kings.m_shBitCount, 72);
  // a1 fills bits 0 to 4 and the 62 empty squares bits 5 to 66. h8 then sets bit 67 as occupied
  // and bit 68 for short code 1. The last character covers bits 66 to 71, so it is 2 + 4 = 6.
  EXPECT_EQ(ToAlphanum6(kings), "100000000006");
  for (std::size_t i = 9; i < sizeof kings.m_ucBits; ++i) EXPECT_EQ(kings.m_ucBits[i], 0) << i;
}

// The short codes are a file format: one man on a1 gives the first character
// 1 + 2 x short code.
TEST(PositionId, ShortCodeOfEveryMan) {
  const struct {
    TFigureCode code;
    char first;
  } rows[] = {{WHITE_KING, '1'},   {BLACK_KING, '3'},   {WHITE_PAWN, '5'},   {BLACK_PAWN, '7'},
              {WHITE_QUEEN, '9'},  {BLACK_QUEEN, 'b'},  {WHITE_ROOK, 'd'},   {BLACK_ROOK, 'f'},
              {WHITE_BISHOP, 'h'}, {BLACK_BISHOP, 'j'}, {WHITE_KNIGHT, 'l'}, {BLACK_KNIGHT, 'n'}};
  for (const auto& row : rows) {
    std::uint8_t squares[64] = {};
    squares[0] = row.code;
    const TChessboardId id(squares);
    EXPECT_EQ(ToAlphanum6(id), std::string(1, row.first) + "00000000000") << int(row.code);
    std::uint8_t back[64];
    // The filler would survive in a square that ToChessboard skipped, so this shows that empty
    // squares are written too.
    std::memset(back, 0xEE, sizeof back);
    id.ToChessboard(back);
    EXPECT_EQ(back[0], row.code);
    EXPECT_TRUE(std::all_of(back + 1, back + 64, [](std::uint8_t c) { return c == EMPTY; }));
  }
}

TEST(PositionId, RoundTripsThroughSquaresAndText) {
  const char* positions[] = {
      OPENING,
      "8/8/8/8/8/8/8/K6k w",
      "k7/8/8/8/8/8/8/7K b",
      "r3k2r/pppq1ppp/2nbbn2/3pp3/3PP3/2NBBN2/PPPQ1PPP/R3K2R w",
      "4k3/8/8/8/8/8/8/4K2R w",
  };
  for (const char* fen : positions) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, fen)) << fen;
    const TChessboardId id(board.m_ucSquares);
    std::uint8_t back[64];
    EXPECT_EQ(id.ToChessboard(back), back);
    EXPECT_EQ(0, std::memcmp(back, board.m_ucSquares, 64)) << fen;

    // Text and back: the count is rounded up to whole characters, the
    // placement is the same.
    const std::string text = ToAlphanum6(id);
    TChessboardId parsed;
    ASSERT_TRUE(parsed.FromAlphanum6(text)) << text;
    // The three-man position has 76 bits, hence 13 characters, and comes back as 78 bits; the two
    // extra zero bits lie past h8 and must not disturb decoding.
    EXPECT_EQ(parsed.m_shBitCount, static_cast<int>(text.size()) * 6);
    EXPECT_GE(parsed.m_shBitCount, id.m_shBitCount);
    std::memset(back, 0xEE, sizeof back);
    parsed.ToChessboard(back);
    EXPECT_EQ(0, std::memcmp(back, board.m_ucSquares, 64)) << fen;
    EXPECT_EQ(ToAlphanum6(parsed), text);
  }
}

TEST(PositionId, FullBoardUsesEveryByte) {
  std::uint8_t squares[64];
  std::fill(std::begin(squares), std::end(squares), BLACK_KNIGHT);  // short code 11, every bit pattern in use
  const TChessboardId id(squares);
  EXPECT_EQ(id.m_shBitCount, 320);
  std::uint8_t back[64];
  id.ToChessboard(back);
  EXPECT_EQ(0, std::memcmp(back, squares, 64));
  EXPECT_EQ(ToAlphanum6(id).size(), 54u);

  TChessboardId full = id;
  EXPECT_EQ(PositionIdErrorOf([&] { full.AppendBit(false); }), "Exception in TChessboardId");
  EXPECT_EQ(full.m_shBitCount, 320);
}

TEST(PositionId, EqualityAndOrderFollowTheBits) {
  const TChessboardId a = IdOf(OPENING);
  const TChessboardId b = IdOf(OPENING);
  const TChessboardId c = IdOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_NE(a < c, c < a);
  // The side to move is not part of the id.
  EXPECT_TRUE(IdOf("4k3/8/8/8/8/8/8/4K3 w") == IdOf("4k3/8/8/8/8/8/8/4K3 b"));
}

TEST(PositionId, AppendBitSetsAndClears) {
  TChessboardId id;
  id.m_ucBits[0] = 0xFF;  // stale bits are overwritten, not or-ed
  id.AppendBit(false);
  id.AppendBit(true);
  id.AppendBit(false);
  EXPECT_EQ(id.m_shBitCount, 3);
  // Bits go in from the low end, so 0, 1, 0 reads as 0x02. The mask leaves out the five higher
  // bits, which were not appended.
  EXPECT_EQ(id.m_ucBits[0] & 0x07, 0x02);
  id.Clear();
  EXPECT_EQ(id.m_shBitCount, 0);
  EXPECT_EQ(id.m_ucBits[0], 0);
}

TEST(PositionId, TextParsing) {
  TChessboardId id;
  EXPECT_TRUE(id.FromAlphanum6(""));
  EXPECT_EQ(id.m_shBitCount, 0);
  EXPECT_TRUE(id.FromAlphanum6("09azAZ()"));
  EXPECT_EQ(id.m_shBitCount, 48);
  EXPECT_EQ(ToAlphanum6(id), "09azAZ()");

  for (const char* bad : {"Jqc5 yRm", "Jqc5-yRm", " ", "abc!", "\xE9"}) {
    TChessboardId parsed;
    EXPECT_FALSE(parsed.FromAlphanum6(bad)) << bad;
  }
  // 53 characters fill 318 of the 320 bits; the 54th does not fit.
  EXPECT_TRUE(id.FromAlphanum6(std::string(53, ')')));
  EXPECT_EQ(id.m_shBitCount, 318);
  EXPECT_FALSE(id.FromAlphanum6(std::string(54, '0')));
}

TEST(PositionId, Errors) {
  std::uint8_t squares[64] = {};
  squares[20] = BLACK_CAPTURE_ONLY_PAWN;
  EXPECT_EQ(PositionIdErrorOf([&] { TChessboardId id(squares); }), "Unknown figure code");
  squares[20] = 0x43;
  EXPECT_EQ(PositionIdErrorOf([&] { TChessboardId id(squares); }), "Unknown figure code");

  std::uint8_t back[64];
  const TChessboardId cleared;
  EXPECT_EQ(PositionIdErrorOf([&] { cleared.ToChessboard(back); }), "Wrong chessboard id");

  // Bits that end before the last square.
  TChessboardId shortId;
  ASSERT_TRUE(shortId.FromAlphanum6("1000000000"));  // 60 bits
  // a1 uses 5 bits and the other 55 cover the squares up to h7, so the bits run out at a8.
  EXPECT_EQ(PositionIdErrorOf([&] { shortId.ToChessboard(back); }), "Wrong chessboard id");

  // "p" is 25: an occupied a1 with short code 12, which no man has.
  for (const char* text : {"p0000000000", "r0000000000", "t0000000000", "v0000000000"}) {
    TChessboardId unknown;
    ASSERT_TRUE(unknown.FromAlphanum6(text));
    // These texts also end early, with 61 bits left for 63 squares, but the bad code on a1 is met
    // first and decides the message. The four letters give short codes 12 to 15.
    EXPECT_EQ(PositionIdErrorOf([&] { unknown.ToChessboard(back); }), "Unknown figure short code") << text;
  }

  // The errors are plain-text errors for any std::exception handler.
  try {
    cleared.ToChessboard(back);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Wrong chessboard id");
  }
}

// The two ids differ in the case of one letter, so on a file system that ignores case their texts
// alone would name the same file. The part after the text tells them apart: 0 for w, 1 for W. An
// id made of digits leaves that part empty, hence the two dots in a row.
TEST(PositionId, CacheFileNameKeepsCaseApart) {
  TChessboardId lower, upper;
  ASSERT_TRUE(lower.FromAlphanum6("1000000000w0"));
  ASSERT_TRUE(upper.FromAlphanum6("1000000000W0"));
  EXPECT_EQ(TablebaseCacheFileName(lower), "./SavedTmpSyzygyData/1000000000w0.0.lichess");
  EXPECT_EQ(TablebaseCacheFileName(upper), "./SavedTmpSyzygyData/1000000000W0.1.lichess");
  TChessboardId digits;
  ASSERT_TRUE(digits.FromAlphanum6("00000000000"));
  EXPECT_EQ(TablebaseCacheFileName(digits), "./SavedTmpSyzygyData/00000000000..lichess");
}
