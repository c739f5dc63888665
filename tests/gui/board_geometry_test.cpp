// Where the squares of the drawn board lie, in both orientations, and which
// square or promotion a click picks.
#include "gui/board_geometry.h"

#include <gtest/gtest.h>

#include "board/figure_codes.h"

namespace {

struct TCellCase {
  int file, rank;
  bool flipped;
  int x, y;
};

TEST(BoardGeometry, CellOriginsInBothOrientations) {
  const TCellCase cases[] = {
      {0, 0, false, 0, 380},    // a1 bottom left
      {7, 7, false, 350, 30},   // h8 top right
      {4, 1, false, 200, 330},  // e2
      {0, 0, true, 350, 30},    // a1 top right from Black's side
      {7, 7, true, 0, 380},     // h8 bottom left
      {4, 1, true, 150, 80},    // e2
  };
  for (const TCellCase& c : cases) {
    const TPixelPoint p = BoardCellOrigin(c.file, c.rank, c.flipped);
    EXPECT_EQ(p.x, c.x) << c.file << c.rank << c.flipped;
    EXPECT_EQ(p.y, c.y) << c.file << c.rank << c.flipped;
  }
}

TEST(BoardGeometry, EveryCellMapsBackToItsSquare) {
  for (const bool flipped : {false, true})
    for (int square = 0; square < 64; ++square) {
      const TPixelPoint p = BoardCellOrigin(FileOf(square), RankOf(square), flipped);
      // The inside of the cell, away from the edges that belong to neighbours.
      for (const int dx : {1, 25, 48})
        for (const int dy : {1, 25, 48}) EXPECT_EQ(BoardSquareAtPixel(p.x + dx, p.y + dy, flipped), square);
    }
}

TEST(BoardGeometry, EdgesOfTheClickableBoard) {
  EXPECT_EQ(BoardSquareAtPixel(10, 30, false), -1);  // the top strip
  EXPECT_EQ(BoardSquareAtPixel(10, 31, false), SquareAt(0, 7));
  EXPECT_EQ(BoardSquareAtPixel(10, 430, false), SquareAt(0, 0));  // the last line counts for rank 1
  EXPECT_EQ(BoardSquareAtPixel(10, 431, false), -1);
  EXPECT_EQ(BoardSquareAtPixel(400, 200, false), SquareAt(7, 4));  // x 400 still counts for the h-file
  EXPECT_EQ(BoardSquareAtPixel(401, 200, false), -1);
  EXPECT_EQ(BoardSquareAtPixel(400, 430, true), SquareAt(0, 7));
}

TEST(BoardGeometry, PromotionByQuarterOfTheTargetCell) {
  // a8 unflipped is the cell (0, 30)-(50, 80).
  EXPECT_EQ(PromotionKindAtPixel(10, 40), KIND_QUEEN);
  EXPECT_EQ(PromotionKindAtPixel(40, 40), KIND_ROOK);
  EXPECT_EQ(PromotionKindAtPixel(10, 70), KIND_BISHOP);
  EXPECT_EQ(PromotionKindAtPixel(40, 70), KIND_KNIGHT);
  // The same quarters on a1 flipped (also the cell (0, 30)-(50, 80)).
  EXPECT_EQ(PromotionKindAtPixel(40, 70), KIND_KNIGHT);
}

}  // namespace
