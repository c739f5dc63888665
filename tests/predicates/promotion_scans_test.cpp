// The scorer's promotion questions: White's seventh-rank scan, Black's
// second-rank pawns, the pawn-run test and the few-White-men test.

#include <gtest/gtest.h>

#include <cstring>

#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "predicates/black_pawn_promotion_run.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/few_white_men.h"
#include "predicates/white_promotion_scan.h"

namespace {

using movetest::PlayLineByHand;
using movetest::Sq;
using movetest::TRootBoard;

TEST(WhitePromotionScan, SeventhRankPawns) {
  const struct {
    const char* fen;
    const char* expected;  // "" none
    const char* relaxed;
  } rows[] = {
      // No pawn on the seventh rank.
      {"4k3/8/8/8/8/8/4P3/4K3 w", "", ""},
      // Blocked ahead with nothing to take.
      {"3n3k/3P4/8/8/8/8/8/4K3 w", "", ""},
      // The push lands where the rook takes back; the capture of the rook
      // is safe.
      {"k2r4/4P3/8/7b/8/8/8/4K3 w", "e7", "e7"},
      // Two pawns: the queen on a8 would retake on d8, but a second pawn
      // covers it and only the queen attacks; the lower pawn is named.
      {"q2r3k/2P1P3/8/8/8/8/8/6K1 w", "c7", "c7"},
      // In check from the rook on d8: the capture of the checker counts.
      {"3r3k/4P3/8/8/8/8/8/3K4 w", "e7", "e7"},
      // In check from a knight: plain mode fails every pawn; relaxed mode
      // disregards the check with the Black king far away.
      {"8/4P3/8/8/8/1n6/8/K6k w", "", "e7"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard before = *root.get();
    const int plain = FindPromotableWhitePawn(root.get(), TPromotionScanMode::Plain);
    const int relaxed = FindPromotableWhitePawn(root.get(), TPromotionScanMode::Relaxed);
    EXPECT_EQ(plain, *row.expected ? Sq(row.expected) : 0) << row.fen;
    EXPECT_EQ(relaxed, *row.relaxed ? Sq(row.relaxed) : 0) << row.fen;
    EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before)) << row.fen;
  }
}

TEST(BlackPromotionTests, PromotingPawnOfTheNode) {
  // The pawn on b2 is attacked by the rook; the one on e2 runs.
  TRootBoard two("4k3/1R6/8/8/8/8/1p2p3/7K w");
  EXPECT_EQ(FindPromotingBlackPawn(two.get()), Sq("e2"));
  TRootBoard none("4k3/8/8/8/4p3/8/8/7K w");
  EXPECT_EQ(FindPromotingBlackPawn(none.get()), -1);
  // The White king two squares away below the pawn's third rank stops it;
  // one rank higher it does not, with White down to king and pawns.
  TRootBoard near("4k3/8/8/8/8/4K3/2p5/8 w");
  EXPECT_FALSE(IsBlackPawnPromotionFree(near.get(), Sq("c2")));
  TRootBoard far("4k3/8/8/8/4K3/8/2p5/8 w");
  EXPECT_TRUE(IsBlackPawnPromotionFree(far.get(), Sq("c2")));
}

TEST(BlackPromotionTests, PawnAboutToPromote) {
  const struct {
    const char* fen;
    bool expected;
  } rows[] = {
      // Black to move: a pawn pinned on the diagonal does not step; an
      // unpinned one does.
      {"8/8/8/8/4k3/8/2p5/1B4K1 b", false},
      {"8/8/8/8/4k3/8/2p5/6K1 b", true},
      // White to move: nothing comes to the promotion square.
      {"7K/8/8/8/8/8/p7/4k3 w", true},
      // The rook reaches the first rank beside a1 safely.
      {"1R5K/8/8/8/8/8/p7/4k3 w", false},
      // No Black pawn at all.
      {"7K/8/8/8/8/8/8/4k3 w", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard before = *root.get();
    EXPECT_EQ(HasBlackPawnAboutToPromote(root.get()), row.expected) << row.fen;
    EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before)) << row.fen;
  }
}

TEST(BlackPromotionTests, PawnCanPromoteNow) {
  const struct {
    const char* fen;
    int expected;
    const char* why;
  } rows[] = {
      {"7k/8/8/8/8/8/p7/7K w", 1, "the push onto a free a1"},
      {"7k/8/8/8/8/8/p7/N6K w", 0, "a1 held, nothing on b1 to take"},
      {"7k/8/8/8/8/8/p7/NR5K w", 1, "the rook on b1 taken"},
      {"7K/8/8/8/8/8/R1p4k/8 w", 0, "pinned on the rank: neither push nor capture"},
      {"7K/8/8/8/8/8/2p4k/8 w", 1, "the same pawn unpinned"},
      {"8/8/8/8/4k3/8/2p5/1B1R3K w", 1, "pinned on the diagonal, it takes the pinning bishop"},
      {"7k/8/8/8/8/8/x7/7K w", 0, "a capture-only pawn does not push"},
      {"7k/8/8/8/8/8/x7/1R5K w", 1, "a capture-only pawn takes"},
      {"7k/8/8/8/8/8/p7/NK6 w", 0, "the White king beside it is no prize"},
      {"7k/8/8/8/8/p7/8/7K w", 0, "a pawn on the third rank"},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(IsBlackPawnAboutToPromote(root.get()), row.expected) << row.why;
  }
}

TEST(BlackPromotionTests, SafePromotionAfterACheck) {
  // The rook's check from b3: the pawn on a2 takes the knight on b1, which
  // the White king three squares away cannot stop.
  TRootBoard root("4k3/8/8/1r6/8/4K3/p7/RN6 b");
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* child = PlayLineByHand(root.get(), {"b5b3"});
  EXPECT_TRUE(CanBlackPawnPromoteSafely(child, Sq("a2")));
  EXPECT_FALSE(CanBlackPawnPromoteSafely(child, -1));
  EXPECT_FALSE(CanBlackPawnPromoteSafely(child, Sq("c3")));
  // With b1 empty the pawn can neither push nor take.
  TRootBoard empty("4k3/8/8/1r6/8/4K3/p7/R7 b");
  EXPECT_FALSE(CanBlackPawnPromoteSafely(PlayLineByHand(empty.get(), {"b5b3"}), Sq("a2")));
  // Without a check it is never asked to hold.
  TRootBoard quiet("4k3/8/8/1r6/8/4K3/p7/RN6 b");
  EXPECT_FALSE(CanBlackPawnPromoteSafely(PlayLineByHand(quiet.get(), {"b5b4"}), Sq("a2")));
}

TEST(BlackPawnRun, RunsAndStops) {
  const struct {
    const char* fen;
    const char* pawn;
    std::int8_t expected;
  } rows[] = {
      // White to move: the king takes the undefended pawn.
      {"4k3/8/8/8/8/2K5/1p6/8 w", "b2", PAWN_RACE_STOPPED},
      // The lone rook attacks the pawn, but the Black king beside it makes
      // the outcome doubtful.
      {"7K/8/8/8/8/2k5/1p5R/8 w", "b2", PAWN_RACE_DOUBTFUL},
      // Black to move: it takes the undefended knight and promotes.
      {"4k3/8/8/8/8/8/1p6/N6K b", "b2", PAWN_RACE_RUNS},
      // Its own pawn stands in the way.
      {"4k3/8/8/8/1p6/8/1p6/7K b", "b4", PAWN_RACE_STOPPED},
      // A free path.
      {"4k3/8/8/8/1p6/8/8/7K b", "b4", PAWN_RACE_RUNS},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    const TChessboard before = *root.get();
    const int s = Sq(row.pawn);
    EXPECT_EQ(CanBlackPawnRunToPromotion(root.get(), FileOf(s), RankOf(s)), row.expected) << row.fen;
    EXPECT_EQ(0, std::memcmp(&before, root.get(), sizeof before)) << row.fen;
  }
}

TEST(FewWhiteMen, Rules) {
  const struct {
    const char* fen;
    std::uint32_t heuristics;
    bool expected;
  } rows[] = {
      {"4k3/8/8/8/8/8/8/3QK3 w", 0, true},
      // Queen and knight against rook and bishop: 2 + 0 < 4.
      {"3rkb2/8/8/8/8/8/8/2NQK3 w", 0, false},
      // Queen and rook against two rooks, a bishop and a knight: 4 + 1.
      {"r2rkbn1/8/8/8/8/8/8/2RQK3 w", 0, true},
      // Two minor pieces only.
      {"r2rkbn1/8/8/8/8/8/8/2BNK3 w", 0, true},
      // The edge rule: a Black piece and three pawns on the second and third ranks.
      {"3rkb2/8/8/8/8/ppp5/8/2NQK3 w", SH_KEEPKINGONTHEEDGE, true},
      {"3rkb2/8/8/8/8/ppp5/8/2NQK3 w", 0, false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    root->m_uiSpecialHeuristics = row.heuristics;
    EXPECT_EQ(IsFewWhiteMenPosition(root.get()), row.expected) << row.fen;
  }
}

}  // namespace
