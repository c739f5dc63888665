// The White slider first on a ray: its square, or 255 when the first man is
// anything else or the ray leaves the board first.

#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/white_slider_rays.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// The starting square is not part of the ray: e4 holds the Black pawn itself, yet the row from e4
// passes the empty f5 and finds the bishop on g6. From d5 the same pawn is met first and ends the
// search.
TEST(WhiteSliderRays, BishopOrQueenFirstOnTheRay) {
  TRootBoard b("4k3/8/6B1/8/4p3/8/2Q5/4K2R w");
  ASSERT_TRUE(b.IsSetUp());
  const struct {
    const char* from;
    int fileStep, rankStep;
    int expected;
    const char* what;
  } rows[] = {
      {"e4", 1, 1, Sq("g6"), "a bishop behind an empty square"},
      {"e4", -1, 1, NO_SQUARE, "nothing on the ray"},
      {"d3", -1, -1, Sq("c2"), "a queen"},
      {"b1", 1, 1, Sq("c2"), "the queen next to the square"},
      {"g1", 1, 0, NO_SQUARE, "a rook is no diagonal slider"},
      {"d5", 1, -1, NO_SQUARE, "a Black pawn first"},
      {"e6", -1, 1, NO_SQUARE, "the edge first"},
      {"a4", -1, 0, NO_SQUARE, "off the board at once"},
  };
  for (const auto& row : rows) {
    const int s = Sq(row.from);
    EXPECT_EQ(FindWhiteBishopOrQueenOnRay(b.get(), FileOf(s), RankOf(s), row.fileStep, row.rankStep), row.expected)
        << row.what;
    // The yes-or-no form has to agree with the square-returning form on each row: true exactly
    // where the result is not NO_SQUARE.
    EXPECT_EQ(FindWhiteBishopOrQueenOnRay(b.get(), FileOf(s), RankOf(s), row.fileStep, row.rankStep) != NO_SQUARE,
              IsWhiteDiagonalSliderOnRay(b.get(), FileOf(s), RankOf(s), row.fileStep, row.rankStep))
        << row.what;
  }
}

}  // namespace
