/*
 * Pins the plain data under the board code: what a new TChessboard holds, how letters and figure
 * codes map to each other, and how moves compare and sort. Each test builds its own values, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/move.h"

TEST(BoardRecord, FreshBoardHasNoKingsAndFreeKeptBlockedSlots) {
  TChessboard board;
  EXPECT_EQ(board.m_cWhiteKingFile, -1);
  EXPECT_EQ(board.m_cWhiteKingRank, -1);
  EXPECT_EQ(board.m_cBlackKingFile, -1);
  EXPECT_EQ(board.m_cBlackKingRank, -1);
  // 0xFF lies outside the squares 0 to 63, so a free slot cannot be mistaken for square 0.
  for (auto s : board.m_ucKeptBlockedSquares) EXPECT_EQ(s, 0xFF);
  for (auto s : board.m_ucSquares) EXPECT_EQ(s, 0);
  EXPECT_EQ(board.m_usStateFlags, SF_ROOT_UNFILTERED);
  EXPECT_EQ(board.m_ucSearchMode, 1);
  EXPECT_EQ(board.m_LastMove.AsWord(), 0u);
  EXPECT_EQ(board.m_pSearchContext, nullptr);
}

TEST(BoardRecord, LetterTables) {
  EXPECT_EQ(LetterByFigureCode[0], 'E');
  EXPECT_EQ(LetterByFigureCode[BLACK_CAPTURE_ONLY_PAWN], 'e');
  const struct {
    char letter;
    TFigureCode code;
  } rows[] = {{'K', 0x41}, {'P', 0x42}, {'B', 0x44}, {'R', 0x48}, {'Q', 0x4C}, {'N', 0x50},
              {'k', 0x81}, {'p', 0x82}, {'b', 0x84}, {'r', 0x88}, {'q', 0x8C}, {'n', 0x90}};
  for (const auto& row : rows) {
    // Plain char may be signed; the cast keeps the table index from going negative.
    EXPECT_EQ(FigureCodeByLetter[static_cast<unsigned char>(row.letter)], row.code) << row.letter;
    EXPECT_EQ(LetterByFigureCode[row.code], row.letter);
  }
  EXPECT_EQ(FigureCodeByLetter['x'], 0);
}

// The kind letters of each text: the English and German piece letters, the
// pawn as that text writes it, and what a kind that names no figure shows.
TEST(BoardRecord, KindLetterVariants) {
  const struct {
    const char* name;
    const TKindLetters& letters;
    const char* kqrbnp;  // six letters
    char none;
  } rows[] = {
      {"with pawn", KindLettersWithPawn, "KQRBNP", 'E'},
      {"blank pawn", KindLettersBlankPawn, "KQRBN ", 'E'},
      {"no pawn", KindLettersNoPawn, "KQRBN\0", 'E'},
      {"German", GermanKindLetters, "KDTLSB", 'B'},
  };
  const std::uint8_t kinds[] = {KIND_KING, KIND_QUEEN, KIND_ROOK, KIND_BISHOP, KIND_KNIGHT, KIND_PAWN};
  for (const auto& row : rows) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(KindLetter(row.letters, kinds[i]), row.kqrbnp[i]) << row.name << " " << i;
    // 0x22 has the low bits of the pawn codes 0x42 and 0x82, so the lookup must not mask a kind
    // down to those bits.
    for (const unsigned none : {0u, 3u, 31u, 0x22u, 200u})
      EXPECT_EQ(KindLetter(row.letters, none), row.none) << row.name;
  }
}

TEST(BoardRecord, MovesEqualIgnoresMarksAndWeight) {
  const TMove queen = MakeMove(52, 60, KIND_QUEEN);
  const TMove rook = MakeMove(52, 60, KIND_ROOK);
  EXPECT_FALSE(MovesEqual(queen, rook));
  // The marks travel in the same argument as the promotion kind, so the comparison has to leave
  // them out while still telling queen from rook.
  EXPECT_TRUE(MovesEqual(queen, MakeMove(52, 60, KIND_QUEEN | MOVE_MARK_FILTERED | MOVE_MARK_REPLY_CHECKED, 7)));
}

TEST(BoardRecord, WeightComparatorsSortUnsignedAndSigned) {
  // Both comparators sort upwards. 200 has the top bit of its byte set: unsigned the order is 100,
  // 200, but signed 200 becomes 200 - 256 = -56 and goes first.
  TMove moves[2] = {MakeMove(0, 1, 0, 200), MakeMove(0, 2, 0, 100)};
  std::qsort(moves, 2, sizeof(TMove), CompareMovesByWeight);
  EXPECT_EQ(moves[0].m_ucExtra, 100);
  std::qsort(moves, 2, sizeof(TMove), CompareMovesBySignedWeight);
  EXPECT_EQ(moves[0].m_ucExtra, 200);  // reads as -56
}
