#include "board/reachable_material.h"

#include <gtest/gtest.h>

#include "board/fen_placement.h"

namespace {

std::string ReasonFor(const char* placement) {
  std::uint8_t squares[64] = {};
  EXPECT_TRUE(ReadFenPlacement(placement, squares)) << placement;
  return UnreachableMaterialReason(squares);
}

TEST(UnreachableMaterialReason, GamePositionsPassAndImpossibleMaterialIsNamed) {
  struct TRow {
    const char* placement;
    const char* reason;  // empty: reachable
  };
  const TRow rows[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", ""},
      {"4k3/8/8/8/8/8/8/4K3", ""},
      {"4k3/8/8/8/NNNNNNNN/8/8/4K3", ""},  // six promoted knights, no pawns
      {"4k3/8/8/8/8/8/PPPPPPP1/QQQ1K3", "White has more promoted men than missing pawns"},
      {"rnbqkbnr/pppppppp/8/8/8/1N6/PPPPPPPP/RNBQKBNR", "White has more than 16 men"},
      // Seven pawns and two queens: one pawn promoted.
      {"4k3/8/8/8/8/8/PPPPPPP1/QQ2K3", ""},
      // Nine queens after every pawn promoted.
      {"4k3/8/8/8/QQQQQQQQ/8/8/Q3K3", ""},
      // Bishops on both colours are no promotion; two on one colour are.
      {"4k3/8/8/8/8/8/PPPPPPPP/2B1KB2", ""},
      {"4k3/8/8/8/8/8/PPPPPPPP/1B2KB2", "White has more promoted men than missing pawns"},
      // What a user met: ten pawns and two queens passed silently.
      {"4k3/8/8/PP6/8/8/PPPPPPPP/QQ2K3", "White has more than 8 pawns"},
      {"4k3/pppppppp/p7/8/8/8/8/4K3", "Black has more than 8 pawns"},
      {"qqqqk3/pppppp2/8/8/8/8/8/4K3", "Black has more promoted men than missing pawns"},
      {"4k3/8/8/8/8/8/PPPPPPPP/RRRNBBKQ", "White has more promoted men than missing pawns"},
  };
  for (const TRow& row : rows) {
    const std::string reason = ReasonFor(row.placement);
    if (*row.reason == '\0')
      EXPECT_EQ(reason, "") << row.placement;
    else
      EXPECT_EQ(reason.rfind(row.reason, 0), 0u) << row.placement << ": " << reason;
  }
}

}  // namespace
