/*
 * Sets up small positions from FEN strings and checks the four totals that CountMenByKind writes
 * through its reference arguments.
 */
#include <gtest/gtest.h>

#include "board/men_by_kind.h"
#include "test_positions.h"

namespace {

TEST(MenByKind, CountsFiguresAndPawnsPerColourFromTheSquares) {
  const struct {
    const char* fen;
    // The first two cover both colours, so Black's share is the difference: 3 - 2 = 1 figure in
    // the third row.
    int figures, pawns, whiteFigures, whitePawns;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", 2, 0, 1, 0},  // kings count as figures
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 16, 16, 8, 8},
      {"4k3/2x5/8/8/8/8/3P4/4K2R w", 3, 2, 2, 1},  // the capture-only pawn is a pawn
      {"qqqqkqqq/8/8/8/8/8/8/4K3 w", 9, 0, 1, 0},
  };
  for (const auto& row : rows) {
    TChessboard board;
    ASSERT_TRUE(SetUpPosition(board, row.fen)) << row.fen;
    // No row expects 99, so a count left unwritten fails even where 0 is expected.
    std::uint8_t figures = 99, pawns = 99, whiteFigures = 99, whitePawns = 99;
    CountMenByKind(&board, figures, pawns, whiteFigures, whitePawns);
    EXPECT_EQ(figures, row.figures) << row.fen;
    EXPECT_EQ(pawns, row.pawns) << row.fen;
    EXPECT_EQ(whiteFigures, row.whiteFigures) << row.fen;
    EXPECT_EQ(whitePawns, row.whitePawns) << row.fen;
  }
}

}  // namespace
