#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "candidate_test_support.h"
#include "candidates/threat_move_collectors.h"

namespace {

using candtest::Texts;
using candtest::TFixture;
using matehooks::NotKnownHooks;
using Strings = std::vector<std::string>;

template <int Level, bool VerifyHeuristics>
Strings Collected(const char* fen, const TSearchHookTables& hooks = NotKnownHooks(), int plies = 7) {
  TFixture board(fen, plies, hooks);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  TMove list[MAX_MOVES];
  const int n = AppendThreatMovesOfLevel<Level, VerifyHeuristics, TCollectorReach::FullList>(board.get(), 0, list);
  return Texts(list, n);
}

using candtest::Holds;

TEST(AppendThreatMoves, ChecksWithoutAnyThreatTestAndNoMoveTwice) {
  // No solver finds anything: only the checks are kept.
  EXPECT_EQ((Collected<3, false>("k7/8/8/8/8/8/8/1R4K1 w")), (Strings{"b1b8", "b1a1"}));
  // A move among the first entries is skipped whatever the upper bits of its
  // promotion byte; the first-hit form writes its move at position count.
  TFixture board("k7/8/8/8/8/8/8/1R4K1 w", 7, NotKnownHooks());
  TMove list[MAX_MOVES];
  list[0] = MakeMove(movetest::Sq("b1"), movetest::Sq("b8"), MOVE_MARK_FILTERED);
  std::uint8_t n = AppendThreatMovesOfLevel<3, false, TCollectorReach::FullList>(board.get(), 1, list);
  EXPECT_EQ(Texts(list + 1, n - 1), Strings{"b1a1"});
  list[0] = MakeMove(movetest::Sq("b1"), movetest::Sq("b8"));
  list[1] = MakeMove(movetest::Sq("g1"), movetest::Sq("g2"));
  n = AppendThreatMovesOfLevel<7, false, TCollectorReach::FirstHit>(board.get(), 2, list);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(movetest::MoveText(list[2]), "b1a1");
}

TEST(AppendThreatMoves, OnlyEvasionsInCheck) {
  // The Black rook checks along the first rank: only the answers to it are
  // examined (each threatens mate by these hooks); Re8+ is not among them.
  const Strings list = Collected<5, false>("k7/8/8/8/8/8/4R3/r5K1 w", candtest::AlwaysMateHooks());
  EXPECT_EQ(movetest::Sorted(list), (Strings{"e2e1", "g1f2", "g1g2", "g1h2"}));
}

TEST(AppendThreatMoves, TheVerifyHeuristicsSeriesKeepsSingleReplyMoves) {
  // Black's king has one move (b8) after most White moves.
  const char* fen = "k7/8/1K6/8/8/8/8/7R w";
  const Strings plain = Collected<3, false>(fen);
  const Strings verify = Collected<3, true>(fen);
  EXPECT_EQ(plain, (Strings{"h1h8", "h1a1"}));
  for (const std::string& m : plain) EXPECT_TRUE(Holds(verify, m.c_str())) << m;
  EXPECT_TRUE(Holds(verify, "h1h4"));
  EXPECT_FALSE(Holds(verify, "b6c6"));  // Black keeps two king moves
}

TEST(AppendThreatMoves, BatteryCapturesButNotByPawns) {
  // The knight takes on the rook's line to the Black king (the rook's own
  // capture is a check).
  EXPECT_EQ((Collected<3, false>("k7/8/8/8/8/n7/8/RN4K1 w")), (Strings{"a1a3", "b1a3"}));
  EXPECT_EQ((Collected<3, false>("k7/8/8/8/8/n7/1P6/R5K1 w")), Strings{"a1a3"});
}

TEST(AppendThreatMoves, NearKingCapturesByLevel) {
  // A safe capture of an active knight two squares from the Black king;
  // Black's pawns keep the zugzwang rule out.
  const char* rook = "7k/pppppn2/8/8/8/8/8/5RK1 w";
  const char* bishop = "7k/pppppn2/8/8/8/1B6/8/6K1 w";
  EXPECT_TRUE(Holds(Collected<5, false>(rook), "f1f7"));
  EXPECT_TRUE(Holds(Collected<4, true>(rook), "f1f7"));
  EXPECT_FALSE(Holds(Collected<3, false>(rook), "f1f7"));
  EXPECT_TRUE(Holds(Collected<5, false>(bishop), "b3f7"));
  EXPECT_FALSE(Holds(Collected<4, false>(bishop), "b3f7"));  // no queen or rook
  // A defended knight is not taken by the rule.
  EXPECT_FALSE(Holds(Collected<5, false>("6k1/pppppn2/8/8/8/8/8/5RK1 w"), "f1f7"));
}

TEST(AppendThreatMoves, WhichTestASafeCaptureGets) {
  // Level 3: the plain test finds nothing, the safe-capture test a mate in
  // two after every pass.
  TSearchHookTables twoOnly = NotKnownHooks();
  twoOnly.m_ShortMates.IsWhiteMateInTwo = candtest::AlwaysMate;
  // A safe capture with a rook on the board: the safe-capture test.
  EXPECT_TRUE(Holds(Collected<3, false>("7k/pppppp2/8/8/8/2n5/8/2R3K1 w", twoOnly), "c1c3"));
  // Without queen or rook the plain test decides: nothing.
  EXPECT_FALSE(Holds(Collected<3, false>("7k/pppppp2/8/8/8/2n5/8/2B3K1 w", twoOnly), "c1c3"));
  // A cheap capture while the Black queen could be taken: the plain test.
  EXPECT_FALSE(Holds(Collected<3, false>("7k/pppppp2/8/8/q7/2n5/8/R1R3K1 w", twoOnly), "c1c3"));
  // A quiet move gets the plain test.
  EXPECT_FALSE(Holds(Collected<3, false>("7k/pppppp2/8/8/8/2n5/8/2R3K1 w", twoOnly), "g1h1"));
}

TEST(AppendThreatMoves, ZugzwangOnlyWhenAheadWithTheKingBoxedIn) {
  // Black's king has no flight and its pawn is blocked: every quiet rook
  // move keeps Black without a move, and is kept; with only 2 plies after
  // the move the rule does not apply and only the check is left.
  const char* fen = "7k/5K1p/7P/8/8/8/8/R7 w";
  const Strings full = Collected<3, false>(fen);
  EXPECT_TRUE(Holds(full, "a1b1"));
  EXPECT_TRUE(Holds(full, "f7f8"));
  EXPECT_FALSE(Holds(full, "f7e7"));  // g8 becomes a flight
  EXPECT_EQ((Collected<3, false>(fen, NotKnownHooks(), 3)), Strings{"a1a8"});
  // Not ahead in material: nothing but the check.
  EXPECT_EQ((Collected<3, false>("7k/5K1p/7P/8/8/1pppp3/8/R7 w")), Strings{"a1a8"});
}

}  // namespace
