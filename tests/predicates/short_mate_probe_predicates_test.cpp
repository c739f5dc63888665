// Predicates of the short-mate probes: Black moves that survive a quick
// mate, Black pawns that can still move, and the weight of the men between
// a square and the Black king's neighbourhood.

#include "predicates/short_mate_probe_predicates.h"

#include <gtest/gtest.h>

#include "mate_hooks.h"
#include "move_test_helpers.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(DropBlackMovesAllowingMateInThree, EveryMoveAllowingAQuickMateIsDropped) {
  // Kh7 and both pawn moves allow Rh1 mate; Kg8 is illegal (next to Kf7).
  TRootBoard board("7k/p4K2/8/8/8/8/8/1R6 b", 4);
  ASSERT_TRUE(board.IsSetUp());
  matehooks::TScopedHooks hooks(board.get(), matehooks::BruteForceHooks());
  TMove moves[4] = {movetest::ParseMove("h8h7"), movetest::ParseMove("a7a6"), movetest::ParseMove("a7a5"),
                    movetest::ParseMove("h8g8")};
  EXPECT_EQ(DropBlackMovesAllowingMateInThree(board.get(), moves, 4), 0);
  // Without the rook nothing mates: the legal moves stay in their order.
  TRootBoard free("7k/p4K2/8/8/8/8/8/8 b", 4);
  ASSERT_TRUE(free.IsSetUp());
  matehooks::TScopedHooks freeHooks(free.get(), matehooks::BruteForceHooks());
  TMove kept[4] = {movetest::ParseMove("h8g8"), movetest::ParseMove("a7a6"), movetest::ParseMove("h8h7"),
                   movetest::ParseMove("a7a5")};
  const int n = DropBlackMovesAllowingMateInThree(free.get(), kept, 4);
  EXPECT_EQ(movetest::Texts(kept, n), (std::vector<std::string>{"a7a6", "h8h7", "a7a5"}));
}

TEST(CountMobileBlackPawns, StepsCapturesPinsAndTheExcludedPawn) {
  const struct {
    const char* fen;
    const char* excluded;
    int expected;
    const char* why;
  } rows[] = {
      {"k7/1p6/2B5/8/8/8/8/7K b", "h1", 1, "pinned on the diagonal, the capture runs along the pin"},
      {"k7/1p6/8/3B4/8/8/8/7K b", "h1", 0, "pinned on the diagonal with nothing to take"},
      {"k7/8/8/8/4p3/4P3/8/7K b", "h1", 0, "blocked, nothing to take"},
      {"k7/8/8/8/4p3/3PP3/8/7K b", "h1", 1, "blocked, but a capture"},
      {"k7/6p1/8/8/4p3/8/8/7K b", "h1", 2, "two free pawns"},
      {"k7/6p1/8/8/4p3/8/8/7K b", "g7", 1, "the excluded pawn is not counted"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 4);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    EXPECT_EQ(CountMobileBlackPawns(board.get(), Sq(row.excluded)), row.expected) << row.fen << ": " << row.why;
  }
}

TEST(WeighBlockersTowardBlackKing, MenOnTheLineToTheKingsNeighbourhood) {
  // The Black king stands on e2 in every row.
  const struct {
    const char* fen;
    const char* square;
    int expected;
    const char* why;
  } rows[] = {
      {"8/8/4p3/4P3/8/8/4k3/K7 w", "e7", 9, "a stuck White pawn 8, an unprotected Black pawn 1"},
      {"8/8/3pp3/4P3/8/8/4k3/K7 w", "e7", 2, "the White pawn can take on d6: 1"},
      {"8/5b2/4p3/4P3/8/8/4k3/K7 w", "e7", 16, "the Black pawn protected by the bishop: 8"},
      {"8/8/8/8/4N3/8/4k3/K7 w", "e5", 0, "three ranks up: nothing lies between e4 and e5"},
      {"8/8/8/8/5N2/8/4k3/K7 w", "g4", 0, "within two files and two ranks"},
      {"8/8/8/8/8/8/1B2k3/K7 w", "a2", 1, "along the rank: the bishop on b2"},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(WeighBlockersTowardBlackKing(board.get(), FileOf(s), RankOf(s)), row.expected)
        << row.fen << ": " << row.why;
  }
}

}  // namespace
