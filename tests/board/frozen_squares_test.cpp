#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "board/frozen_squares.h"
#include "test_positions.h"

namespace {

struct TSquareCase {
  const char* fen;
  const char* square;
  bool expected;
};

int FileOfName(const char* name) { return name[0] - 'a'; }
int RankOfName(const char* name) { return name[1] - '1'; }

}  // namespace

TEST(FrozenSquares, FrozenForWhite) {
  const TSquareCase rows[] = {
      // A White pawn with a Black man in front and nothing to capture.
      {"4k3/8/8/4p3/4P3/8/8/4K3 w", "e4", true},
      {"4k3/8/8/4n3/4P3/8/8/4K3 w", "e4", true},
      {"4k3/8/8/3np3/4P3/8/8/4K3 w", "e4", false},  // it can take the knight
      {"4k3/8/8/4pb2/4P3/8/8/4K3 w", "e4", false},  // it can take the bishop
      {"4k3/8/8/4pp2/4P3/8/8/4K3 w", "e4", true},   // not blocked, but the f5 pawn guards it
      {"4k3/8/8/8/4P3/8/8/4K3 w", "e4", false},     // free to advance
      {"r3k3/P7/8/8/8/8/8/4K3 w", "a7", true},      // a blocked pawn on the seventh rank
      // A square a Black pawn may take on.
      {"4k3/8/8/3p4/8/8/8/4K3 w", "e4", true},
      {"4k3/8/8/5p2/8/8/8/4K3 w", "e4", true},
      {"4k3/8/8/3p4/4N3/8/8/4K3 w", "e4", true},   // whatever White man stands there
      {"4k3/8/8/3p4/4n3/8/8/4K3 w", "e4", false},  // a Black figure above 0x82 is never frozen
      {"4k3/8/8/3p4/4p3/8/8/4K3 w", "e4", true},   // a Black pawn is
      {"4k3/8/8/3x4/8/8/8/4K3 w", "e4", false},    // the capture-only pawn guards nothing
      {"4k3/8/8/8/8/8/8/4K3 w", "e4", false},
      {"4k3/3p4/8/8/8/8/8/4K3 w", "e6", true},  // rank index 5 is the last one guarded
      // Pins: a capture along the pin line stays possible, one off it does not.
      {"k7/8/8/3p4/8/8/6B1/4K3 w", "e4", true},
      {"3k4/8/8/3p4/8/8/8/3RK3 w", "e4", false},
      {"3k4/8/8/3p1p2/8/8/8/3RK3 w", "e4", true},  // the other pawn still guards
      {"3k4/8/8/3p4/8/8/8/3BK3 w", "e4", true},    // a bishop does not pin along a file
      // An edge-file pawn can only be pinned along its file.
      {"k7/8/8/p7/8/8/8/R3K3 w", "b4", false},
      {"k7/8/8/p7/8/8/8/4K3 w", "b4", true},
      {"1k6/8/8/p7/8/8/8/R3K3 w", "b4", true},
      {"7k/8/8/7p/8/8/8/4K2R w", "g4", false},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(IsSquareFrozenForWhite(&board, FileOfName(row.square), RankOfName(row.square)), row.expected)
        << row.fen << " " << row.square;
  }
}

TEST(FrozenSquares, BlockedWhitePawn) {
  const TSquareCase rows[] = {
      {"4k3/8/8/4p3/4P3/8/8/4K3 w", "e4", true},  {"4k3/8/8/3bp3/4P3/8/8/4K3 w", "e4", false},
      {"4k3/8/8/4P3/4P3/8/8/4K3 w", "e4", false},  // its own man in front is no block
      {"4k3/8/8/3p4/8/8/8/4K3 w", "e4", false},    // an empty guarded square is frozen, not blocked
      {"4k3/8/8/p7/P7/8/8/4K3 w", "a4", true},    {"4k3/8/8/pp6/P7/8/8/4K3 w", "a4", false},
      {"4k3/8/8/6pp/7P/8/8/4K3 w", "h4", false},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    EXPECT_EQ(IsBlockedWhitePawn(&board, FileOfName(row.square), RankOfName(row.square)), row.expected)
        << row.fen << " " << row.square;
  }
}
