#include <gtest/gtest.h>

#include "move_test_helpers.h"
#include "predicates/black_figure_mobility.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TEST(BlackFigureMobility, StepsRespectOnlyThePinToTheOwnKing) {
  enum TKind { Rook, Bishop, Knight };
  const struct {
    const char* fen;
    const char* square;
    TKind kind;
    bool expected;
  } rows[] = {
      // A rook pinned on its king's file still steps along the file.
      {"4k3/8/4p3/4r3/8/8/8/K3R3 b", "e5", Rook, true},
      // Pinned on a diagonal a rook has no step.
      {"7k/8/5r2/8/3B4/8/8/K7 b", "f6", Rook, false},
      // Walled in by its own men.
      {"rn5k/p7/8/8/8/8/8/K7 b", "a8", Rook, false},
      // On the a-file with its king on another file no line can pin it.
      {"4k3/8/8/8/r7/8/8/K7 b", "a4", Rook, true},
      // A bishop pinned on its diagonal steps along it.
      {"7k/8/5b2/8/3B4/8/8/K7 b", "f6", Bishop, true},
      {"4k3/8/8/4b3/8/8/8/K3R3 b", "e5", Bishop, false},
      // A step that leaves the king in check elsewhere still counts.
      {"4k3/8/8/8/8/8/2b5/K3R3 b", "c2", Bishop, true},
      // A pinned knight has no move however many squares are free.
      {"4k3/8/8/4n3/8/8/8/K3R3 b", "e5", Knight, false},
      {"4k3/8/8/4n3/8/8/8/K2R4 b", "e5", Knight, true},
      {"n6k/2p5/1p6/8/8/8/8/K7 b", "a8", Knight, false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    const bool got = row.kind == Rook     ? CanBlackRookMove(b.get(), FileOf(s), RankOf(s))
                     : row.kind == Bishop ? CanBlackBishopMove(b.get(), FileOf(s), RankOf(s))
                                          : CanBlackKnightMove(b.get(), FileOf(s), RankOf(s));
    EXPECT_EQ(got, row.expected) << row.fen << " " << row.square;
  }
}

}  // namespace
