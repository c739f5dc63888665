#include <gtest/gtest.h>

#include <cstring>

#include "move_test_helpers.h"
#include "predicates/material_gain_estimates.h"

namespace {

using movetest::ParseMove;
using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(MaterialGainEstimates, BestBlackCapture) {
  const struct {
    const char* fen;
    int gain;
  } rows[] = {
      // Out of check: a lone unguarded rook next to the king; guarded, nothing.
      {"8/8/8/3k4/4R3/8/8/K7 b", 5},
      {"8/8/8/3k4/4R3/5P2/8/K7 b", 0},
      // A pawn is never counted out of check.
      {"8/8/8/3k4/3P4/8/8/K7 b", 0},
      // An unpinned knight takes the queen; pinned to its king it may not.
      {"7k/8/2n5/Q7/8/8/8/K7 b", 9},
      {"4k3/4n3/8/3Q4/8/8/8/K3R3 b", 0},
      // The most valuable of several.
      {"7k/8/2n5/Q7/8/8/8/K1B4r b", 9},
      // In check: the king takes the checking rook.
      {"8/8/8/3k4/3R4/8/8/K7 b", 5},
      // The checking rook is guarded, but the bishop takes it.
      {"8/8/5b2/3k4/3R4/4P3/8/K7 b", 5},
      // Checked by a knight, the king takes an unguarded rook worth more.
      {"8/8/4R3/3k4/8/4N3/8/K7 b", 5},
      // Double check: only what the king takes counts, not the knight the
      // Black knight could take.
      {"8/8/8/3k4/8/4N3/2n5/3R3K b", 0},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(BestBlackCaptureGain(b.get()), row.gain) << row.fen;
  }
}

TEST(MaterialGainEstimates, CheckingPawnTakenEnPassant) {
  // e2-e4 checks the king on d5; the rook guards e4, so only the f4 pawn's
  // capture en passant takes the checking man.
  for (const bool blackPawn : {true, false}) {
    TRootBoard root(blackPawn ? "8/8/8/3k4/5p2/8/4P3/K3R3 w" : "8/8/8/3k4/8/8/4P3/K3R3 w");
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = PlayLineByHand(root.get(), {"e2e4"});
    ASSERT_EQ(b->m_cBlackKingChecker, Sq("e4"));
    EXPECT_EQ(BestBlackCaptureGain(b), blackPawn ? 1 : 0);
  }
}

TEST(MaterialGainEstimates, PromotionMoveEstimate) {
  const struct {
    const char* fen;
    const char* move;
    bool feasible;
    int gain;
  } rows[] = {
      // Unopposed.
      {"k7/8/8/8/8/8/1p6/7K b", "b2b1", true, 8},
      // One White taker: lost unless Black takes back (the rook behind the
      // pawn sees b1 once the pawn has gone), and then worth the taker less one.
      {"k7/8/8/8/8/8/1p6/6RK b", "b2b1", false, 0},
      {"kr6/8/8/8/8/8/1p6/6RK b", "b2b1", true, 4},
      // Two takers: Black's cheapest defender must be worth less than White's
      // cheapest taker.
      {"k7/8/8/8/8/8/pp1N4/6RK b", "b2b1", true, 1},
      {"k7/8/8/8/8/2n5/1p1N4/6RK b", "b2b1", false, 0},
      // Pinned on the long diagonal: no push, but the pinner can be taken.
      {"7K/8/8/8/3k4/8/1p6/B7 b", "b2b1", false, 0},
      {"7K/8/8/8/3k4/8/1p6/B7 b", "b2a1", true, 8},
      // In check only the capture of the checking man promotes.
      {"k7/8/8/8/8/8/1p6/R6K b", "b2b1", false, 0},
      {"k7/8/8/8/8/8/1p6/R6K b", "b2a1", true, 8},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TMove m = ParseMove(row.move);
    const TChessboard before = *b.get();
    const TPromotionEstimate e =
        EvaluateBlackPromotionMove(b.get(), FileOf(m.m_ucFrom), RankOf(m.m_ucFrom), FileOf(m.m_ucTo), RankOf(m.m_ucTo));
    EXPECT_EQ(e.m_bFeasible, row.feasible) << row.fen << ' ' << row.move;
    EXPECT_EQ(e.m_ucGain, row.gain) << row.fen << ' ' << row.move;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << "the pawn is put back";
  }
}

TEST(MaterialGainEstimates, BestBlackPromotion) {
  const struct {
    const char* fen;
    int gain;
  } rows[] = {
      // No pawn on the second rank.
      {"k7/8/8/8/8/p7/8/K7 b", 0},
      {"k7/8/8/8/8/8/1p6/7K b", 8},
      // Taking a rook while promoting, unopposed: 8 + 5.
      {"k7/8/8/8/8/8/1p6/R6K b", 13},
      // The pinned pawn only takes its pinner: 8 + 3.
      {"7K/8/8/8/3k4/8/1p6/B7 b", 11},
      // A capture-only pawn may take but never push.
      {"k7/8/8/8/8/8/1x6/7K b", 0},
      {"k7/8/8/8/8/8/1x6/N6K b", 11},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(BestBlackPromotionGain(b.get()), row.gain) << row.fen;
  }
}

TEST(MaterialGainEstimates, BlackCaptureAfterWhiteMove) {
  // The knight on d7 is guarded by the c6 pawn; the d2 rook attacks it.
  TRootBoard b("4k3/3N4/2P5/8/8/7K/3r4/R7 w");
  ASSERT_TRUE(b.IsSetUp());
  const TChessboard before = *b.get();
  // A quiet move: the rook takes the knight.
  EXPECT_TRUE(CanBlackCaptureAfterWhiteMove(b.get(), Sq("d7"), ParseMove("a1a2")));
  // A check from a8: only the king could take, and d7 is guarded.
  EXPECT_FALSE(CanBlackCaptureAfterWhiteMove(b.get(), Sq("d7"), ParseMove("a1a8")));
  EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0);
  // The move's capture takes the Black rook off the board.
  TRootBoard take("4k3/3N4/2P5/8/8/7K/r2r4/R7 w");
  ASSERT_TRUE(take.IsSetUp());
  EXPECT_TRUE(CanBlackCaptureAfterWhiteMove(take.get(), Sq("d7"), ParseMove("a1a2")));
  TRootBoard alone("4k3/3N4/2P5/8/8/7K/r7/R7 w");
  ASSERT_TRUE(alone.IsSetUp());
  EXPECT_FALSE(CanBlackCaptureAfterWhiteMove(alone.get(), Sq("d7"), ParseMove("a1a2")));
  // A double step next to a Black pawn is taken en passant.
  TRootBoard pawn("4k3/8/8/8/3p4/8/4P3/4K3 w");
  ASSERT_TRUE(pawn.IsSetUp());
  EXPECT_TRUE(CanBlackCaptureAfterWhiteMove(pawn.get(), Sq("e4"), ParseMove("e2e4")));
  TRootBoard far("4k3/8/8/8/2p5/8/4P3/4K3 w");
  ASSERT_TRUE(far.IsSetUp());
  EXPECT_FALSE(CanBlackCaptureAfterWhiteMove(far.get(), Sq("e4"), ParseMove("e2e4")));
}

TEST(MaterialGainEstimates, CleanWinOfABlackOfficer) {
  const struct {
    const char* fen;
    bool won;
  } rows[] = {
      // The rook takes the knight and nothing of White's hangs afterwards.
      {"4k3/8/8/8/1n6/8/8/KR6 w", true},
      // The knight is guarded by a pawn.
      {"4k3/8/8/p7/1n6/8/8/KR6 w", false},
      // After Rxb4 the h8 rook takes the bishop.
      {"4k2r/8/8/8/1n5B/8/8/KR6 w", false},
      // Nothing attacked.
      {"4k3/8/8/8/8/2n5/8/K6R w", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(CanWhiteWinBlackOfficerCleanly(b.get()), row.won) << row.fen;
  }
  // One-colour play: only officers on the played colour count (b4 is a
  // square of colour 0, which mode 2 plays).
  TRootBoard b("4k3/8/8/8/1n6/8/8/KR6 w");
  ASSERT_TRUE(b.IsSetUp());
  b->m_ucPlayFlags = 1;
  EXPECT_FALSE(CanWhiteWinBlackOfficerCleanly(b.get()));
  b->m_ucPlayFlags = 2;
  EXPECT_TRUE(CanWhiteWinBlackOfficerCleanly(b.get()));
}

TEST(MaterialGainEstimates, EveryReplyLetsWhiteWinAnOfficer) {
  const struct {
    const char* fen;
    bool won;
  } rows[] = {
      // The a8 knight is lost whatever Black plays: Rxa8 after a king move,
      // the queen after Nb6 or Nc7.
      {"n6k/8/3Q4/8/8/8/8/R3K3 b", true},
      // Kxh7 takes a pawn: a capture saves Black.
      {"n6k/7P/3Q4/8/8/8/8/R3K3 b", false},
      // From g7 the king's steps toward the edge (Kxh7 among them) are not
      // considered; Kf7 and the knight moves still lose the knight.
      {"n7/6kP/3Q4/8/8/8/8/R3K3 b", true},
      // Without a Black officer there is nothing to win.
      {"7k/8/3Q4/8/8/8/8/R3K3 b", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    EXPECT_EQ(EveryBlackReplyLetsWhiteWinOfficer(b.get()), row.won) << row.fen;
  }
  // No plies left: no reply can be tried, so nothing is claimed.
  TRootBoard end("n6k/8/3Q4/8/8/8/8/R3K3 b", 2);
  ASSERT_TRUE(end.IsSetUp());
  end->m_usPliesLeft = 0;
  EXPECT_FALSE(EveryBlackReplyLetsWhiteWinOfficer(end.get()));
}

}  // namespace
