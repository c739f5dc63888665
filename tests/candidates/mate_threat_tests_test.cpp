#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brute_force_moves.h"
#include "mate_hooks.h"
#include "move_test_helpers.h"
#include "predicates/mate_threat_tests.h"
#include "random_positions.h"

namespace {

using matehooks::CallLog;
using matehooks::NotKnownHooks;
using matehooks::RecordAndFail;
using matehooks::TScopedHooks;
using movetest::TRootBoard;

// Black to move with a Black pass made by hand: White mates in one by the
// rules alone (the squares-only reference of brute_force_moves.h).
bool ReferenceMateInOneAfterPass(const TChessboard& board) {
  TChessboard passed = board;
  passed.m_pParent = nullptr;  // no en passant after a pass
  for (const brute::TRefMove& m : brute::PseudoLegalMoves(passed, true)) {
    if (!brute::LeavesKingSafe(passed, m, true)) continue;
    const TChessboard after = brute::PlayOnSquares(passed, m);
    const int king = brute::KingSquareOf(after, false);
    if (brute::IsAttackedBy(after, king, true) && brute::LegalMoveTexts(after, false).empty()) return true;
  }
  return false;
}

TEST(ThreatensMateInOne, RookThreatAfterAPassAndNothingWhileBlackIsInCheck) {
  TRootBoard board("7k/8/6K1/8/8/8/8/1R6 b", 6);
  ASSERT_TRUE(board.IsSetUp());
  TScopedHooks hooks(board.get(), matehooks::BruteForceHooks());
  EXPECT_TRUE(ThreatensMateInOne(board.get()));
  EXPECT_TRUE(ThreatensMateInTwo(board.get()));
  // The bishop on a1 checks: Black may not pass, so nothing is threatened.
  TRootBoard checked("7k/8/6K1/8/8/8/8/BR6 b", 6);
  TScopedHooks checkedHooks(checked.get(), matehooks::BruteForceHooks());
  for (const TThreatTest test :
       {ThreatensMateInOne, ThreatensMateInTwo, ThreatensMateInThreeByCheck, ThreatensMateInTwoByChecks,
        ThreatensMateInThree, ThreatensMateInFour, ThreatensMateWithinNinePlies})
    EXPECT_FALSE(test(checked.get()));
  // No plies left: no pass, no threat.
  TRootBoard spent("7k/8/6K1/8/8/8/8/1R6 b", 6);
  spent->m_usPliesLeft = 0;
  TScopedHooks spentHooks(spent.get(), matehooks::BruteForceHooks());
  EXPECT_FALSE(ThreatensMateInOne(spent.get()));
}

TEST(ThreatensMateInOne, AgreesWithTheRulesOnRandomPositions) {
  TRandomPositions positions(0xc0ffee12);
  TRootBoard board;
  int threats = 0;
  for (int i = 0; i < 1500; ++i) {
    TRandomPositionOptions options;
    options.maxMen = 8;
    const std::string fen = positions.Next(*board.get(), false, options);
    if (board->m_cBlackKingChecker != CHECKER_NONE) continue;
    TScopedHooks hooks(board.get(), matehooks::BruteForceHooks());
    const bool threat = ThreatensMateInOne(board.get());
    ASSERT_EQ(threat, ReferenceMateInOneAfterPass(*board.get())) << fen;
    threats += threat ? 1 : 0;
  }
  EXPECT_GT(threats, 20);
}

// Each row: the test, the board's plies, the hook that records, and the
// plies of the boards it must be asked with (the capped copies have the
// board before the pass as parent, as the pass board has).
struct TLadderCase {
  const char* m_szName;
  TThreatTest m_Test;
  std::uint16_t m_usPlies;
  bool (*TShortMateHooks::*m_Hook)(TChessboard*);
  std::vector<std::uint16_t> m_Expected;
};

TEST(ThreatTests, AskTheSolverWithTheCappedReach) {
  const TLadderCase cases[] = {
      {"two, one ply after the pass", ThreatensMateInTwo, 2, &TShortMateHooks::IsWhiteMateInTwo, {}},
      {"two, three plies", ThreatensMateInTwo, 4, &TShortMateHooks::IsWhiteMateInTwo, {3}},
      {"two, capped to three", ThreatensMateInTwo, 8, &TShortMateHooks::IsWhiteMateInTwo, {3}},
      {"three by check, mate in two only", ThreatensMateInThreeByCheck, 4, &TShortMateHooks::IsWhiteMateInTwo, {3}},
      {"three by check, not yet",
       ThreatensMateInThreeByCheck,
       4,
       &TShortMateHooks::IsWhiteMateInThreeByCheckOnSecondMove,
       {}},
      {"three by check, five plies",
       ThreatensMateInThreeByCheck,
       6,
       &TShortMateHooks::IsWhiteMateInThreeByCheckOnSecondMove,
       {5}},
      {"three by check, capped to five",
       ThreatensMateInThreeByCheck,
       10,
       &TShortMateHooks::IsWhiteMateInThreeByCheckOnSecondMove,
       {5}},
      {"four, no cap", ThreatensMateInFour, 6, &TShortMateHooks::IsWhiteMateInFour, {5}},
      {"three", ThreatensMateInThree, 12, &TShortMateHooks::IsWhiteMateInThree, {11}},
      {"two by checks", ThreatensMateInTwoByChecks, 12, &TShortMateHooks::IsWhiteMateInTwoByChecks, {11}},
      {"nine plies", ThreatensMateWithinNinePlies, 20, &TShortMateHooks::LookForQuickerMateSingleRun, {19}},
  };
  for (const TLadderCase& c : cases) {
    SCOPED_TRACE(c.m_szName);
    TRootBoard board("7k/8/6K1/8/8/8/8/1R6 b", c.m_usPlies);
    TScopedHooks hooks(board.get(), NotKnownHooks());
    hooks.Hooks().m_ShortMates.*c.m_Hook = RecordAndFail;
    CallLog().clear();
    EXPECT_FALSE(c.m_Test(board.get()));
    std::vector<std::uint16_t> plies;
    for (const matehooks::TCall& call : CallLog()) {
      plies.push_back(call.m_usPlies);
      EXPECT_EQ(call.m_pParent, board.get());
    }
    EXPECT_EQ(plies, c.m_Expected);
  }
}

bool AlwaysMate(TChessboard*) { return true; }

TEST(EveryReplyLeavesThreat, NeedsThreePliesAndAnswersEveryLegalReply) {
  TSearchHookTables always = NotKnownHooks();
  always.m_ShortMates.IsWhiteMateInOne = AlwaysMate;
  {
    TRootBoard board("1k6/8/8/8/8/8/R7/7K b", 2);
    TScopedHooks hooks(board.get(), always);
    EXPECT_FALSE(EveryReplyLeavesThreat<ThreatensMateInTwo>(board.get()));
    board->m_usPliesLeft = 4;
    EXPECT_TRUE(EveryReplyLeavesThreat<ThreatensMateInTwo>(board.get()));
  }
  {
    // Kxa7 leaves White a bare king: make-move declares the line doubtful.
    TRootBoard board("1k6/R7/8/8/8/8/8/7K b", 6);
    TScopedHooks hooks(board.get(), always);
    EXPECT_FALSE(EveryReplyLeavesThreat<ThreatensMateInFour>(board.get()));
  }
  {
    // Mate and stalemate leave Black no reply to answer.
    TRootBoard mated("k7/1Q6/1K6/8/8/8/8/8 b", 6);
    TScopedHooks matedHooks(mated.get(), NotKnownHooks());
    EXPECT_TRUE(EveryReplyLeavesThreat<ThreatensMateInThree>(mated.get()));
    TRootBoard stalemate("k7/8/1Q6/8/8/8/8/7K b", 6);
    TScopedHooks stalemateHooks(stalemate.get(), NotKnownHooks());
    EXPECT_TRUE(EveryReplyLeavesThreat<ThreatensMateInThree>(stalemate.get()));
    // In one-colour play the pass is a reply of its own, here unanswered.
    stalemate->m_ucPlayFlags |= 1;
    EXPECT_FALSE(EveryReplyLeavesThreat<ThreatensMateInThree>(stalemate.get()));
  }
}

}  // namespace
