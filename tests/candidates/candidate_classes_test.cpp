#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "candidate_test_support.h"
#include "candidates/candidate_classes.h"
#include "candidates/pawn_advances.h"

namespace {

using candtest::AlwaysMateHooks;
using candtest::Texts;
using candtest::TFixture;
using matehooks::NotKnownHooks;
using Strings = std::vector<std::string>;

using TClass = std::uint8_t (*)(TChessboard*, std::uint8_t, TMove*);

Strings Listed(TClass run, const char* fen, int plies = 7, const TSearchHookTables& hooks = NotKnownHooks()) {
  TFixture board(fen, plies, hooks);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  TMove list[MAX_MOVES];
  const int n = run(board.get(), 0, list);
  for (int i = 0; i < n; ++i) EXPECT_EQ(list[i].m_ucExtra, 0) << fen;
  return Texts(list, n);
}

TEST(AppendWhitePromotions, ChecksPinsAndTrappedQueens) {
  // Double check: nothing.
  EXPECT_EQ(Listed(AppendWhitePromotions, "3r3k/P7/8/8/8/1b6/8/3K4 w"), Strings{});
  // A check along the eighth rank: the interpositions between king and rook
  // and the capture of the rook only.
  EXPECT_EQ(Listed(AppendWhitePromotions, "K6r/3P2P1/8/8/8/8/8/7k w"), (Strings{"d7d8q", "g7g8q", "g7h8q"}));
  // A queen with two moves left may take the new queen on b8 or c8; with a
  // free a-file it is not nearly trapped. Only queen promotions are offered.
  EXPECT_EQ(Listed(AppendWhitePromotions, "q1n4k/pP6/8/8/8/8/8/K7 w"), Strings{"b7a8q"});
  EXPECT_EQ(Listed(AppendWhitePromotions, "q1n4k/1P6/8/8/8/8/8/6K1 w"), (Strings{"b7b8q", "b7a8q", "b7c8q"}));
  // A pawn pinned on a diagonal takes only along it.
  EXPECT_EQ(Listed(AppendWhitePromotions, "2b4k/1P6/K7/8/8/8/8/8 w"), Strings{"b7c8q"});
  EXPECT_EQ(Listed(AppendWhitePromotions, "1r1b3k/2P5/8/K7/8/8/8/8 w"), Strings{"c7d8q"});
}

TEST(AppendCheckEvasionsWithThreat, KeepsTheEvasionsAfterWhichAPromotionChecks) {
  // In check from d4: after any king move and a Black pass, e8=Q checks
  // along the eighth rank and cannot be taken.
  const Strings kept = Listed(AppendCheckEvasionsWithThreat, "k7/4P3/8/8/3b4/8/8/6K1 w");
  EXPECT_EQ(movetest::Sorted(kept), (Strings{"g1f1", "g1g2", "g1h1", "g1h2"}));
  // The rook on h8 would take the new queen: no evasion threatens anything.
  EXPECT_EQ(Listed(AppendCheckEvasionsWithThreat, "k6r/4P3/8/8/3b4/8/8/6K1 w"), Strings{});
  // An evasion that checks is kept whatever follows: Rf2 blocks and checks;
  // a8=Q would be taken by the rook on h8.
  EXPECT_EQ(Listed(AppendCheckEvasionsWithThreat, "7r/P7/5k2/8/3b4/8/2R5/6K1 w"), Strings{"c2f2"});
}

TEST(AppendQueenOrCheckerCaptures, TakesTheQueenOrTheCheckerWithoutCheck) {
  EXPECT_EQ(Listed(AppendQueenOrCheckerCaptures<false>, "7k/8/8/3q4/8/8/3R4/K7 w"), Strings{"d2d5"});
  EXPECT_EQ(Listed(AppendQueenOrCheckerCaptures<false>, "7k/8/8/3q4/8/8/3R4/K7 w", 1), Strings{});
  // A capture of the queen that checks is a check, not this class's move.
  EXPECT_EQ(Listed(AppendQueenOrCheckerCaptures<false>, "3k4/8/8/3q4/8/8/3R4/K7 w"), Strings{});
  // The man checking the White king.
  EXPECT_EQ(Listed(AppendQueenOrCheckerCaptures<false>, "7k/8/8/8/8/8/2n5/K2R4 w"), Strings{});
  EXPECT_EQ(Listed(AppendQueenOrCheckerCaptures<false>, "7k/8/8/8/8/8/2n5/K1R5 w"), Strings{"c1c2"});
}

TEST(AppendLoneQueenCaptures, OnlyAgainstALoneQueenAndOnlyLegalMoves) {
  EXPECT_EQ(Listed(AppendLoneQueenCaptures, "7k/8/8/3q4/8/8/3R4/K3B3 w"), Strings{"d2d5"});
  EXPECT_EQ(Listed(AppendLoneQueenCaptures, "r6k/8/8/3q4/8/8/3R4/K7 w"), Strings{});
  EXPECT_EQ(Listed(AppendLoneQueenCaptures, "q6k/8/8/3q4/8/8/3R4/K7 w"), Strings{});
  // The rook pinned on the a-file may not take: the class keeps legal moves.
  EXPECT_EQ(Listed(AppendLoneQueenCaptures, "r6k/8/8/8/8/8/q7/RK6 w"), Strings{});
  EXPECT_EQ(Listed(AppendLoneQueenCaptures, "7k/r7/8/8/8/8/8/R1q1K3 w"), Strings{});
  EXPECT_EQ(Listed(AppendLoneQueenCaptures, "7k/b7/8/8/8/8/5B2/R1q3K1 w"), Strings{"a1c1"});
}

TEST(AppendCapturesNearBlackKing, RooksThreeSquaresAwayOthersTwo) {
  // An undefended Black rook three files from the king is taken; a bishop
  // there is not; a knight two files away is.
  EXPECT_EQ(Listed(AppendCapturesNearBlackKing, "8/8/8/4r2k/8/4R3/8/K7 w"), Strings{"e3e5"});
  EXPECT_EQ(Listed(AppendCapturesNearBlackKing, "8/8/8/4b2k/8/4R3/8/K7 w"), Strings{});
  EXPECT_EQ(Listed(AppendCapturesNearBlackKing, "8/8/8/5n1k/8/5R2/8/K7 w"), Strings{"f3f5"});
  // A defended man is not taken.
  EXPECT_EQ(Listed(AppendCapturesNearBlackKing, "8/8/6p1/5n1k/8/5R2/8/K7 w"), Strings{});
}

TEST(AppendCapturesNearBlackKing, AManJustMovedThereNeedsTheThreat) {
  for (const bool threat : {false, true}) {
    for (const int plies : {4, 7}) {
      TSearchHookTables hooks = NotKnownHooks();
      if (threat) hooks.m_ShortMates.IsWhiteMateInOne = candtest::AlwaysMate;
      TFixture root("8/8/4r2k/8/8/4R3/8/K7 b", plies + 1, hooks);
      TChessboard* board = movetest::PlayByHand(root.get(), "e6e5");
      TMove list[MAX_MOVES];
      const int n = AppendCapturesNearBlackKing(board, 0, list);
      // The rook just came: Rxe5 is verified (the hooks' mate after the pass
      // makes the threat), and not tried at all with fewer than 5 plies.
      const bool expected = threat && board->m_usPliesLeft >= 5;
      EXPECT_EQ(Texts(list, n), expected ? Strings{"e3e5"} : Strings{}) << threat << " " << plies;
    }
  }
}

TEST(ThreatClasses, SafeCapturesPawnMovesAndBishopMoves) {
  const TSearchHookTables always = AlwaysMateHooks();
  // A pawn capture that stays a pawn counts even onto a guarded square; the
  // rook's capture onto a guarded square does not.
  EXPECT_EQ(Listed(AppendSafeCapturesThreateningMate<false>, "k7/8/8/1p6/P1n5/8/8/2R4K w", 7, always), Strings{"a4b5"});
  EXPECT_EQ(Listed(AppendSafeCapturesThreateningMate<true>, "k7/8/8/1p6/P1n5/8/8/2R4K w", 7, always), Strings{"a4b5"});
  EXPECT_EQ(Listed(AppendSafeCapturesThreateningMate<false>, "k7/8/8/1p6/P1n5/8/8/2R4K w", 1, always), Strings{});
  EXPECT_EQ(Listed(AppendPawnMovesThreateningMate<false>, "k7/8/8/8/8/8/P6P/7K w", 7, always),
            (Strings{"a2a3", "a2a4", "h2h3", "h2h4"}));
  EXPECT_EQ(Listed(AppendPawnMovesThreateningMate<true>, "k7/8/8/8/8/8/P6P/7K w", 7, always), Strings{"a2a3"});
  // Bishop moves onto squares Black does not attack and that give no check.
  const Strings bishop = Listed(AppendBishopMovesThreateningMate<false>, "k7/8/8/8/8/8/r7/B6K w", 7, always);
  EXPECT_EQ(bishop, (Strings{"a1c3", "a1d4", "a1e5", "a1f6", "a1g7", "a1h8"}));
}

TEST(AppendBishopMovesThreateningMate, DoesNotLookAtTheList) {
  TFixture board("k7/8/8/8/8/8/8/B6K w", 7, AlwaysMateHooks());
  TMove list[MAX_MOVES];
  list[0] = MakeMove(movetest::Sq("a1"), movetest::Sq("c3"));
  const int n = AppendBishopMovesThreateningMate<false>(board.get(), 1, list);
  int listed = 0;
  for (int i = 0; i < n; ++i) listed += movetest::MoveText(list[i]) == "a1c3" ? 1 : 0;
  EXPECT_EQ(listed, 2);
  // Every other class skips what the list holds.
  list[0] = MakeMove(movetest::Sq("a1"), movetest::Sq("c3"));
  const int m = AppendSafeCapturesThreateningMate<false>(board.get(), 1, list);
  EXPECT_EQ(m, 1);
}

TEST(AppendBatterySliderMoves, AnAttackedRearSliderSlidesAlongTheLine) {
  // Rook a4, knight d4 in front, Black king h4: the rook is attacked by the
  // Black rook on a8 and may slide to c4 and b4, walking away from the front
  // man.
  EXPECT_EQ(Listed(AppendBatterySliderMoves, "r7/8/8/8/R2N3k/8/8/7K w"), (Strings{"a4c4", "a4b4"}));
  // Not attacked: nothing.
  EXPECT_EQ(Listed(AppendBatterySliderMoves, "8/8/8/8/R2N3k/8/8/7K w"), Strings{});
  // Squares behind the slider are offered too; one Black attacks is not.
  EXPECT_EQ(Listed(AppendBatterySliderMoves, "1r6/8/8/8/1R1N3k/8/8/K7 w"), (Strings{"b4c4", "b4a4"}));
  EXPECT_EQ(Listed(AppendBatterySliderMoves, "1r6/8/8/n7/1R1N3k/8/8/K7 w"), Strings{"b4a4"});
  // The rook is pinned to its king on the a-file: its slides are illegal.
  EXPECT_EQ(Listed(AppendBatterySliderMoves, "r7/8/8/8/R2N3k/8/8/K7 w"), Strings{});
}

TEST(AppendPawnAdvancesAfterQueenCapture, PawnsOnTheSixthAndSeventhRanks) {
  const TSearchHookTables always = AlwaysMateHooks();
  // Three plies: nothing; four: the test runs. A seventh-rank pawn moves
  // only as a queen.
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<5>, "k7/5P2/8/8/8/8/8/6K1 w", 3, always), Strings{});
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<5>, "k7/5P2/8/8/8/8/8/6K1 w", 5, always), Strings{"f7f8q"});
  // A sixth-rank pawn whose promotion square a knight covers is not offered;
  // one covered only by the king is.
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<4>, "k7/3n4/5P2/8/8/8/8/6K1 w", 7, always), Strings{});
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<4>, "6k1/8/4KP2/8/8/8/8/8 w", 7, always), Strings{"f6f7"});
  // Unguarded on f7, the pawn is taken and White is left with a bare king:
  // a doubtful reply, no candidate.
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<4>, "6k1/8/5P2/8/8/8/8/K7 w", 7, always), Strings{});
}

TEST(AppendPawnAdvancesAfterQueenCapture, LevelThreeAsksEveryReply) {
  const TSearchHookTables always = AlwaysMateHooks();
  // f8=Q mates: Black has no reply, the candidate is kept.
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<3>, "7k/5P2/6K1/8/8/8/8/8 w", 5, always), Strings{"f7f8q"});
  // Without any mate found after a reply, no candidate survives.
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<3>, "k7/5P2/8/8/8/8/8/6K1 w", 5), Strings{});
  EXPECT_EQ(Listed(AppendPawnAdvancesAfterQueenCapture<3>, "k7/5P2/8/8/8/8/8/6K1 w", 5, always), Strings{"f7f8q"});
}

}  // namespace
