// The scoped edits of a board: a move played in place for a test keeps the
// summary in step while it lasts and hands the record back unchanged.

#include "board/square_lift.h"

#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "random_positions.h"
#include "test_positions.h"

namespace {

using movetest::Sq;

TEST(TemporaryFigureMove, SummaryWhileItLastsAndTheRecordAfter) {
  const struct {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    std::uint8_t kind;
    TFigureCode placed;
    // An index into m_ucFigureCounts, read before the move and again while it stands; the last row
    // expects 2 both times, since a rook that only changes squares leaves its count alone.
    int count;  // the counter that must change
    int before, during;
  } rows[] = {
      {"a capturing promotion without a kind makes a queen", "r3k3/1P6/8/8/8/8/8/4K3 w", "b7", "a8", 0, WHITE_QUEEN,
       FC_WHITE_QUEENS, 0, 1},
      {"the captured rook leaves its count", "r3k3/1P6/8/8/8/8/8/4K3 w", "b7", "a8", 0, WHITE_QUEEN, FC_BLACK_ROOKS, 1,
       0},
      {"the pawn leaves its count", "r3k3/1P6/8/8/8/8/8/4K3 w", "b7", "a8", KIND_KNIGHT, WHITE_KNIGHT, FC_WHITE_PAWNS,
       1, 0},
      {"a Black under-promotion", "4k3/8/8/8/8/8/p7/4K3 b", "a2", "a1", KIND_KNIGHT, BLACK_KNIGHT, FC_BLACK_KNIGHTS, 0,
       1},
      {"a king taking a rook", "4k3/8/8/8/8/8/3r4/4K3 w", "e1", "d2", 0, WHITE_KING, FC_BLACK_ROOKS, 1, 0},
      {"a rook move keeps the count", "4k3/8/8/8/8/8/8/R3K2R w", "a1", "a5", 0, WHITE_ROOK, FC_WHITE_ROOKS, 2, 2},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.name;
    const TChessboard saved = board;
    EXPECT_EQ(board.m_ucFigureCounts[row.count], row.before) << row.name;
    {
      // The move stands only as long as this named object lives, so the checks of the changed
      // board sit inside the block and the comparison with the saved copy comes after it.
      const TTemporaryFigureMove move(&board, Sq(row.from), Sq(row.to), row.kind);
      EXPECT_EQ(board.m_ucSquares[Sq(row.to)], row.placed) << row.name;
      EXPECT_EQ(board.m_ucSquares[Sq(row.from)], EMPTY) << row.name;
      EXPECT_EQ(board.m_ucFigureCounts[row.count], row.during) << row.name;
      // The king's square is kept apart from the counts and has to follow the move, here from e1
      // to d2.
      if (row.placed == WHITE_KING) {
        EXPECT_EQ(board.WhiteKingSquare(), Sq(row.to)) << row.name;
      }
    }
    EXPECT_EQ(std::memcmp(&saved, &board, sizeof board), 0) << row.name;
  }
}

// Tries each man on each square that holds neither a king nor a man of its own colour, whether or
// not the man could move that way, so undoing is tested beyond legal moves.
TEST(TemporaryFigureMove, EveryMoveOfRandomPositionsIsTakenBack) {
  TRandomPositions positions(0x7e3f);
  for (int i = 0; i < 200; ++i) {
    TChessboard board;
    positions.Next(board, (i & 1) == 0);
    const TChessboard saved = board;
    for (int from = 0; from < 64; ++from) {
      if (board.m_ucSquares[from] == EMPTY) continue;
      for (int to = 0; to < 64; ++to) {
        const TFigureCode there = board.m_ucSquares[to];
        if (to == from || KindOf(there) == KIND_KING) continue;
        // An empty square is not White, and neither is a Black man, so without the EMPTY test the
        // Black moves to empty squares would be skipped.
        if (IsWhite(there) == IsWhite(board.m_ucSquares[from]) && there != EMPTY) continue;
        { const TTemporaryFigureMove move(&board, from, to); }
        // The same board serves the next pair of squares, so the test stops at the first
        // difference instead of carrying it into later moves.
        ASSERT_EQ(std::memcmp(&saved, &board, sizeof board), 0) << i << " " << from << " " << to;
      }
    }
  }
}

}  // namespace
