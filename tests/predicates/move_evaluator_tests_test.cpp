#include <gtest/gtest.h>

#include <cstring>

#include "board/special_heuristic_bits.h"
#include "mate_hooks.h"
#include "move_test_helpers.h"
#include "predicates/black_slider_spare_moves.h"
#include "predicates/move_evaluator_tests.h"
#include "predicates/pinned_black_figures.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

struct TCaptureCase {
  const char* m_szFen;
  const char* m_szSquare;
  bool m_bSweeping;
  bool m_bExpected;
};

TEST(CanPieceCaptureBlackPiece, ValuesRecapturesPinsAndTheSweepingRook) {
  const TCaptureCase cases[] = {
      // A bishop takes a defended rook (3 < 5).
      {"7k/8/3p4/4r3/8/8/8/B6K w", "a1", false, true},
      // A rook takes a defended knight: no; undefended and away from the king: yes.
      {"7k/8/8/3p4/4n3/8/8/4R2K w", "e1", false, false},
      {"7k/8/8/8/4n3/8/8/4R2K w", "e1", false, true},
      {"8/8/8/3k4/4n3/8/8/4R2K w", "e1", false, false},
      // Pawns: a-file takes only to the right, h-file only to the left.
      {"7k/8/8/8/1n6/P7/8/7K w", "a3", false, true},
      {"7k/8/8/8/6n1/7P/8/K7 w", "h3", false, true},
      // An ordinary pawn is never a victim; the capture-only pawn is.
      {"7k/8/8/8/1p6/P7/8/7K w", "a3", false, false},
      {"7k/8/8/8/1x6/P7/8/7K w", "a3", false, true},
      // A knight pinned to its king never captures.
      {"7k/8/8/8/4r3/2n5/4N3/4K3 w", "e2", false, false},
      // SH_SWEEPINGWHITEROOK: a bishop does not count, a rook does.
      {"7k/8/3p4/4r3/8/8/8/B6K w", "a1", true, false},
      {"7k/8/8/8/4n3/8/8/4R2K w", "e1", true, true},
      // The king takes an unguarded figure next to it.
      {"7k/8/8/8/8/8/6n1/7K w", "h1", false, true},
      {"7k/8/8/8/8/5p2/6n1/7K w", "h1", false, false},
  };
  for (const TCaptureCase& c : cases) {
    TRootBoard board(c.m_szFen);
    ASSERT_TRUE(board.IsSetUp()) << c.m_szFen;
    if (c.m_bSweeping) board->m_uiSpecialHeuristics |= SH_SWEEPINGWHITEROOK;
    const TChessboard before = *board.get();
    EXPECT_EQ(CanPieceCaptureBlackPiece(board.get(), Sq(c.m_szSquare)), c.m_bExpected) << c.m_szFen;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << c.m_szFen;
  }
}

TEST(FollowUncapturableChecks, NothingWithOnePlyAndChecksTheKingCanTakeAreNotFollowed) {
  // Ra8 mates, but with one ply left the chain is not followed.
  TRootBoard mate("6k1/8/6K1/8/8/8/8/R7 w", 1);
  matehooks::TScopedHooks hooks(mate.get(), matehooks::BruteForceHooks());
  EXPECT_FALSE(FollowUncapturableChecks(mate.get(), -1));
  mate->m_usPliesLeft = 5;
  EXPECT_TRUE(FollowUncapturableChecks(mate.get(), -1));
  // The only check is by a rook next to the Black king, unguarded.
  TRootBoard taken("6k1/8/8/8/8/8/8/5R1K w", 5);
  matehooks::TScopedHooks takenHooks(taken.get(), matehooks::BruteForceHooks());
  EXPECT_FALSE(FollowUncapturableChecks(taken.get(), -1));
}

TEST(BlackSliderSpareMoves, OneStepIsNotEnough) {
  // The rook on a8 has only b8 free, and nothing free beyond it: it fails;
  // with c8 free as well it passes.
  TRootBoard boxed("r1n5/pp6/8/7k/8/8/8/7K w");
  EXPECT_FALSE(CanBlackRookMoveTwice(boxed.get(), 0, 7));
  TRootBoard open("r7/pp6/8/7k/8/8/8/7K w");
  EXPECT_TRUE(CanBlackRookMoveTwice(open.get(), 0, 7));
  // A bishop pinned by the bishop on f2 steps only along the pin line: it
  // takes on f2, and then only g1 is on the line.
  TRootBoard pinned("K7/8/8/8/3k4/4b3/5B2/6n1 w");
  EXPECT_FALSE(CanBlackBishopMoveTwice(pinned.get(), 4, 2));
  TRootBoard pinnedFree("K7/8/8/8/3k4/4b3/5B2/8 w");
  EXPECT_TRUE(CanBlackBishopMoveTwice(pinnedFree.get(), 4, 2));
  EXPECT_TRUE(HasDiagonalFollowStep(pinnedFree.get(), 4, 2, 5, 1));
  // A queen among White men only: captures count as steps.
  TRootBoard queen("8/8/8/2NNN3/2NqN3/2NNN3/8/k6K w");
  EXPECT_TRUE(CanBlackQueenMoveTwice(queen.get(), 3, 3));
}

TEST(FindBlackPiecePinnedBySlider, FiguresThatCannotMoveAlongTheLine) {
  TRootBoard rook("7k/6r1/8/8/8/8/8/Q6K w");
  EXPECT_EQ(FindBlackPiecePinnedBySlider(rook.get(), Sq("a1")), Sq("g7"));
  TRootBoard bishop("7k/6b1/8/8/8/8/8/Q6K w");
  EXPECT_EQ(FindBlackPiecePinnedBySlider(bishop.get(), Sq("a1")), 0);
  TRootBoard pawn("4k3/4p3/8/8/8/8/8/4R2K w");
  EXPECT_EQ(FindBlackPiecePinnedBySlider(pawn.get(), Sq("e1")), 0);
  TRootBoard captureOnly("4k3/4x3/8/8/8/8/8/4R2K w");
  EXPECT_EQ(FindBlackPiecePinnedBySlider(captureOnly.get(), Sq("e1")), Sq("e7"));
  TRootBoard two("4k3/4n3/4n3/8/8/8/8/4R2K w");
  EXPECT_EQ(FindBlackPiecePinnedBySlider(two.get(), Sq("e1")), 0);
}

TEST(IsSquareAttackedByWhiteWithoutKingScanning, TheKingDoesNotCount) {
  TRootBoard board("7k/8/8/8/8/8/8/6NK w");
  EXPECT_FALSE(IsSquareAttackedByWhiteWithoutKingScanning(board.get(), 6, 1));  // g2: the king only
  EXPECT_TRUE(IsSquareAttackedByWhiteWithoutKingScanning(board.get(), 5, 2));   // f3: the knight
}

}  // namespace
