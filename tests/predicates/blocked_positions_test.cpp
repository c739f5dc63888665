#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/blocked_positions.h"

namespace {

using movetest::TRootBoard;

TEST(BlockedPositions, PawnsBlockedNowAndForGood) {
  // c5 stands before a White pawn with nothing to take: blocked now, but
  // not for good (the walk passes the White pawn down to the first rank).
  TRootBoard pawn("k7/8/8/2p5/2P5/8/8/7K w");
  EXPECT_TRUE(AllBlackPiecesBlockedIncludingPawns(pawn.get()));
  EXPECT_FALSE(AllBlackPiecesPermanentlyBlocked(pawn.get()));
  // The White king diagonally in front is a man to take.
  TRootBoard king("k7/8/8/2p5/1KP5/8/8/8 w");
  EXPECT_FALSE(AllBlackPiecesBlockedIncludingPawns(king.get()));
  // The walk: a Black man below stops it, the Black king does not; a White
  // king beside the walk is no capture target.
  TRootBoard bishop("k7/8/8/2p5/2b5/8/8/7K w");
  EXPECT_TRUE(IsBlackPawnStuckBelow(bishop.get(), 2, 4));
  TRootBoard blackKing("8/8/8/2p5/2k5/8/8/7K w");
  EXPECT_FALSE(IsBlackPawnStuckBelow(blackKing.get(), 2, 4));
  TRootBoard besideWalk("k7/8/8/2p5/1KP5/2p5/8/8 w");
  EXPECT_TRUE(IsBlackPawnStuckBelow(besideWalk.get(), 2, 4));
  EXPECT_FALSE(IsBlackPawnStuckBelow(besideWalk.get(), 2, 0));
  // A White man to take on the way must lead to a stuck pawn too.
  TRootBoard branch("k7/8/8/2p5/1NP5/1pp5/8/7K w");
  EXPECT_TRUE(IsBlackPawnStuckBelow(branch.get(), 2, 4));
  TRootBoard open("k7/8/8/2p5/2PN4/2p5/8/7K w");
  EXPECT_FALSE(IsBlackPawnStuckBelow(open.get(), 2, 4));
  // Nothing Black but the king: blocked.
  TRootBoard bare("k7/8/8/8/8/8/8/7K w");
  EXPECT_TRUE(AllBlackPiecesBlockedIncludingPawns(bare.get()));
  EXPECT_TRUE(AllBlackPiecesPermanentlyBlocked(bare.get()));
}

// Rook h1 and bishop g1 boxed by their pawns, the f-pawn blocked by the
// White king: with the queen lifted nothing Black but the king can move.
constexpr const char* FORTRESS = "k7/8/8/8/3Q4/8/5p1p/5Kbr w";

TEST(BlockedPositions, TheSingleQueenPattern) {
  TRootBoard board(FORTRESS, 9);
  ASSERT_TRUE(board.IsSetUp());
  TChessboard before = *board.get();
  for (const bool permanent : {false, true}) {
    EXPECT_TRUE(AreBlackPiecesBlockedWithoutWhiteQueen(board.get(), permanent));
    EXPECT_TRUE(EvaluateBlockedPosition(board.get(), permanent));
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0);
  }
  // Fewer than 8 plies: false whatever the position.
  TRootBoard short_(FORTRESS, 7);
  EXPECT_FALSE(AreBlackPiecesBlockedWithoutWhiteQueen(short_.get(), false));
  EXPECT_FALSE(EvaluateBlockedPosition(short_.get(), false));
  // Two White queens, or a single Black officer: false.
  TRootBoard two("k7/8/8/8/3Q4/8/Q4p1p/5Kbr w", 9);
  EXPECT_FALSE(AreBlackPiecesBlockedWithoutWhiteQueen(two.get(), false));
  EXPECT_FALSE(EvaluateBlockedPosition(two.get(), false));
  TRootBoard single("k7/8/8/8/3Q4/8/5p1p/5K1r w", 9);
  EXPECT_FALSE(AreBlackPiecesBlockedWithoutWhiteQueen(single.get(), false));
  // Without a queen, a seventh-rank pawn that promotes safely stands in for
  // it; one that would be taken does not.
  TRootBoard pawn("k7/4P3/8/8/8/8/5p1p/5Kbr w", 9);
  EXPECT_TRUE(EvaluateBlockedPosition(pawn.get(), true));
  TRootBoard taken("k2r4/4P3/8/8/8/8/5p1p/5Kbr w", 9);
  EXPECT_FALSE(EvaluateBlockedPosition(taken.get(), false));
}

// A shown position is tested whatever its ply count; the other gates of the
// single-queen test hold as before.
TEST(BlockedPositions, ThePermanentPatternOfAShownPosition) {
  struct TCase {
    const char* m_pFen;
    int m_iPlies;
    bool m_bExpected;
  };
  const TCase cases[] = {
      {FORTRESS, 1, true},
      {FORTRESS, 7, true},
      {FORTRESS, 9, true},
      // A single Black officer, or two White queens.
      {"k7/8/8/8/3Q4/8/5p1p/5K1r w", 3, false},
      {"k7/8/8/8/3Q4/8/Q4p1p/5Kbr w", 3, false},
      // No queen: a seventh-rank pawn that promotes safely stands in for it,
      // one whose square the Black rook guards does not.
      {"k7/4P3/8/8/8/8/5p1p/5Kbr w", 3, true},
      {"k2r4/4P3/8/8/8/8/5p1p/5Kbr w", 3, false},
      // Two pawns: e7xf8 can be retaken by the h7 knight, but g7 covers f8
      // and, that pawn lifted too, the knight alone bears on it.
      {"k3bnb1/3pPpPn/4ppp1/6p1/8/8/3p1p1p/3Kbrbr w", 3, true},
      // The e6 pawn's step to e7 leaves e8 to it, the Black king far from
      // the eighth rank; the b3 pawn keeps the one-pawn case away.
      {"k7/8/4P3/8/8/1P6/5p1p/5Kbr w", 3, true},
      // With b6 in place of b3 the step to b7 meets the Black king.
      {"k7/8/1P2P3/8/8/8/5p1p/5Kbr w", 3, true},
  };
  for (const TCase& c : cases) {
    TRootBoard board(c.m_pFen, c.m_iPlies);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pFen;
    const TChessboard before = *board.get();
    EXPECT_EQ(EvaluateBlockedPositionPermanent(board.get()), c.m_bExpected) << c.m_pFen << " " << c.m_iPlies;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << c.m_pFen;
  }
}

}  // namespace
