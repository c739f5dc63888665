// The scorer's rules on real positions: the first reply it tries refutes
// (by the reference minimax), and single rule blocks change a reply's score
// parts as their rows say.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/make_black_move.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/reply_scorer.h"
#include "heuristics/scorer/rule_families.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "scorer_test_helpers.h"

namespace {

using movetest::TRootBoard;

struct TRefutationRow {
  const char* family;
  const char* fen;
  int plies;
};

// Positions with Black to move where only some replies hold: with the SH
// word 0 the scorer's first reply is one of them.
const TRefutationRow kRefutationRows[] = {
    {"capture", "8/8/1K3P2/7R/1Q6/4Nr2/k7/3N4 b", 4},    // only Rxf6 holds
    {"capture", "8/7P/p1b2K2/7k/4R3/3P1N2/3r4/8 b", 4},  // only Bxe4 holds
    {"capture", "6k1/5ppp/8/8/8/8/5PPP/1r1Q2K1 b", 4},
    {"check", "2B5/8/2PR4/8/2P5/5K2/5N2/5k1r b", 4},   // only Rh3+ holds
    {"check", "7k/P2P1K1P/8/8/6Q1/6R1/2r5/8 b", 4},    // only Rf2+ holds
    {"check", "8/8/7K/7p/k2r4/2Q5/8/1R4R1 b", 4},      // only Rd6+ holds
    {"king move", "6k1/8/4N3/8/8/5b2/1Q3K1P/8 b", 4},  // only Kf7 holds
    {"king move", "8/6pR/3k4/8/3K4/1NP2B2/5P2/6Q1 b", 4},
    {"king move", "1K1k4/5P2/4P3/8/3p4/2B2N1n/6B1/8 b", 2},
    {"promotion", "2k5/6KP/8/3R2Q1/B7/8/1p6/8 b", 4},  // only b1=Q holds
    {"promotion stopped", "7k/3P2pp/8/8/8/8/r7/6K1 b", 4},
    {"piece move", "3r4/5Pp1/8/8/7p/8/Q6R/2r1k1K1 b", 2},  // only Rc2 holds
    {"piece move", "2n5/2k5/Q4PB1/2NPp3/8/K7/8/8 b", 4},   // only Nd6 holds
    {"lone queen", "7k/6pp/8/8/3n4/2Q3R1/8/6K1 b", 4},     // the fork Ne2+
};

TEST(ScorerRefutationTests, TheFirstReplyTriedRefutes) {
  for (const TRefutationRow& row : kRefutationRows) {
    TRootBoard reference(row.fen, row.plies);
    ASSERT_TRUE(reference.IsSetUp()) << row.fen;
    const std::set<std::string> refutations = scorertest::Refutations(reference.get());
    TMove all[MAX_MOVES];
    const int count = scorertest::LegalReplies(reference.get(), all);
    ASSERT_FALSE(refutations.empty()) << row.fen;
    ASSERT_LT(static_cast<int>(refutations.size()), count) << row.fen << ": every reply holds";
    TRootBoard node(row.fen, row.plies);
    int kept = 0;
    const std::vector<std::string> order = scorertest::ScorerOrder(node.get(), &kept);
    EXPECT_EQ(kept, count) << row.fen;
    EXPECT_EQ(refutations.count(order[0]), 1U) << row.family << ": " << row.fen << " first " << order[0];
  }
}

// One reply made as the scorer's loop head makes it, with the call's and
// the pass's node facts computed, so that one rule block can be asked.
class TGradedReply {
 public:
  TGradedReply(const char* fen, int plies, const char* reply, std::uint32_t sh = 0, std::uint16_t nodeFlags = 0,
               std::uint16_t stateFlags = 0)
      : m_Root(fen, plies) {
    TChessboard* node = m_Root.get();
    m_bSetUp = m_Root.IsSetUp();
    if (!m_bSetUp) return;
    node->m_uiSpecialHeuristics = sh;
    node->m_usNodeFlags |= nodeFlags;
    node->m_usStateFlags |= stateFlags;
    m_Call.m_pNode = node;
    m_Call.m_pState = &StateOf(node);
    ComputeCallFacts(m_Call);
    ComputePassFacts(m_Call);
    TReplyFacts& r = m_Call.m_Reply;
    r.m_Move = movetest::ParseMove(reply);
    r.m_iFrom = r.m_Move.m_ucFrom;
    r.m_iTo = r.m_Move.m_ucTo;
    r.m_MovedMan = node->m_ucSquares[r.m_iFrom];
    r.m_ucCapturedKind = KindOf(node->m_ucSquares[r.m_iTo]);
    r.m_ucSearchMode = node->m_ucSearchMode;
    r.m_pChild = CopyIntoChildSlot(node);
    TMove made = r.m_Move;
    m_bSetUp = MakeBlackMove(r.m_pChild, made, false) != MAKE_MOVE_REFUSED;
  }

  bool IsSetUp() const { return m_bSetUp; }
  TScorerCall& Call() { return m_Call; }
  int Primary() const { return m_Call.m_Reply.m_shPrimary; }
  int Secondary() const { return m_Call.m_Reply.m_shSecondary; }

 private:
  TRootBoard m_Root;
  TScorerCall m_Call;
  bool m_bSetUp = false;
};

struct TBlockRow {
  const char* what;
  const char* fen;
  int plies;
  const char* reply;
  std::uint32_t sh;
  std::uint16_t nodeFlags;
  int primary, secondary;
};

void ExpectBlockRows(void (*block)(TScorerCall&), const std::vector<TBlockRow>& rows) {
  for (const TBlockRow& row : rows) {
    TGradedReply graded(row.fen, row.plies, row.reply, row.sh, row.nodeFlags);
    ASSERT_TRUE(graded.IsSetUp()) << row.what;
    block(graded.Call());
    EXPECT_EQ(graded.Primary(), row.primary) << row.what;
    EXPECT_EQ(graded.Secondary(), row.secondary) << row.what;
  }
}

TEST(LoneWhiteQueenBlockTests, AttacksOnTheOnlyQueen) {
  ExpectBlockRows(ScoreLoneWhiteQueenBlock,
                  {
                      // A knight fork of king and queen in a shallow node: S - 2, then the
                      // knight's check tail P - 3, and P - 1 more with at most two pieces.
                      {"fork, shallow", "6k1/4R3/8/8/3n4/2Q5/8/6K1 b", 4, "d4e2", 0, 0, -4, -2},
                      // Deeper, the rook on the e-file takes the knight: nothing.
                      {"fork, knight takeable", "6k1/4R3/8/8/3n4/2Q5/8/6K1 b", 10, "d4e2", 0, 0, 0, 0},
                      // The few-men flag moves the penalty onto P.
                      {"fork, few-men flag", "6k1/4R3/8/8/3n4/2Q5/8/6K1 b", 4, "d4e2", 0, NF_DEPTH_VARIANT, -5, 0},
                      // Two White queens: the block does not look.
                      {"two queens", "6k1/4R3/8/8/3n4/2Q5/8/6KQ b", 4, "d4e2", 0, 0, 0, 0},
                      // A rook arriving on the queen's file in a shallow node: penalty A.
                      {"rook arrives", "7k/8/8/r7/8/8/8/3Q2K1 b", 4, "a5d5", 0, 0, 0, -2},
                      {"rook arrives, few-men flag", "7k/8/8/r7/8/8/8/3Q2K1 b", 4, "a5d5", 0, NF_DEPTH_VARIANT, 0, -4},
                      // Along the queen's file away from her without a capture: nothing.
                      {"rook recedes", "7k/8/8/3r4/8/8/8/3Q2K1 b", 4, "d5d7", 0, 0, 0, 0},
                      // A pawn that attacks the queen from the rank below her: nothing.
                      {"pawn below the queen", "7k/8/8/3Q4/8/4p3/8/6K1 b", 4, "e3e2", 0, 0, 0, 0},
                      // A pawn stepping next to the queen from above: penalty K.
                      {"pawn attacks", "7k/4p3/8/3Q4/8/8/8/6K1 b", 4, "e7e6", 0, 0, 0, -2},
                  });
}

TEST(LightMaterialPawnRaceTests, ThePawnTakenOrItsPathGuarded) {
  ExpectBlockRows(ScoreLightMaterialPawnRace,
                  {
                      // White's only pawn taken: P - 10.
                      {"only pawn taken", "8/8/8/3kP3/8/8/8/4K2R b", 10, "d5e5", 0, NF_LIGHT_MATERIAL, -10, 0},
                      // The king one step nearer the square in front: S - 1.
                      {"king nearer", "8/8/7k/8/4P3/8/8/R3K3 b", 10, "h6g5", 0, NF_LIGHT_MATERIAL, 0, -1},
                      // A rook that stops guarding that square: S + 8.
                      {"guard given up", "7k/8/8/r7/4P3/8/1R6/6K1 b", 10, "a5a3", 0, NF_LIGHT_MATERIAL, 0, 8},
                      // Without the light-material mark nothing counts.
                      {"no mark", "8/8/8/3kP3/8/8/8/4K2R b", 10, "d5e5", 0, 0, 0, 0},
                  });
}

// A knight on c7 blocks the bishop's guard of d8; the reply to e6 guards it
// twice and stops the pawn.
constexpr const char* kPromotionStopped = "7k/2nP4/8/b7/8/1Q6/1R6/K7 b";
constexpr const char* kPromotionStoppedNoQueen = "7k/2nP4/8/b7/8/1B6/1R6/K7 b";
constexpr const char* kPromotionStoppedOnePiece = "7k/2nP4/8/b7/8/8/1R6/K7 b";

TEST(SeventhRankPromotionTests, StoppingOrAllowingThePromotion) {
  ExpectBlockRows(
      ScoreSeventhRankPromotionRules,
      {
          {"stopped, 20 plies", kPromotionStopped, 20, "c7e6", 0, 0, -5, -2},
          {"stopped, 18 plies", kPromotionStopped, 18, "c7e6", 0, 0, -5, 0},
          {"stopped, save queen and no queen", kPromotionStoppedNoQueen, 18, "c7e6", SH_SAVEQUEENROOK, 0, -13, 0},
          {"stopped, all bonuses", kPromotionStoppedOnePiece, 18, "c7e6",
           SH_SAVEQUEENROOK | SH_DONTLETPROMOTEDQUEENMOVE, NF_DEPTH_VARIANT, -18, 0},
          // A White bishop blocks the pawn; a rook to e8 lets it take there.
          {"allowed, with a queen", "3B3k/3P4/8/8/8/1Q6/4r3/K7 b", 10, "e2e8", 0, 0, 1, 0},
          {"allowed, without a queen", "3B3k/3P4/8/8/8/1R6/4r3/K7 b", 10, "e2e8", 0, 0, 2, 0},
          {"allowed, shallow", "3B3k/3P4/8/8/8/1Q6/4r3/K7 b", 4, "e2e8", 0, 0, 0, 0},
      });
}

TEST(KingMoveRuleTests, TheLastPawnDistanceNeedsAWhitePawn) {
  // The wrong-bishop mark left on a board where White has no pawn: the
  // king's moves score as without the mark.
  const char* fen = "8/8/8/4k3/8/2K5/8/7R b";
  TMove plain[MAX_MOVES], marked[MAX_MOVES];
  TRootBoard a(fen, 10), b(fen, 10);
  b->m_usStateFlags |= SF_WRONG_BISHOP;
  const int count = scorertest::LegalReplies(a.get(), plain);
  scorertest::LegalReplies(b.get(), marked);
  FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(*a.get(), count, plain);
  FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(*b.get(), count, marked);
  EXPECT_EQ(movetest::Texts(plain, count), movetest::Texts(marked, count));
  for (int i = 0; i < count; ++i) EXPECT_EQ(plain[i].m_ucExtra, marked[i].m_ucExtra) << movetest::MoveText(plain[i]);

  // With a pawn the distance counts: Kd5 comes two points nearer to a2.
  TGradedReply withPawn("8/8/8/4k3/8/2K5/P7/7R b", 10, "e5d5", 0, 0, SF_WRONG_BISHOP);
  ASSERT_TRUE(withPawn.IsSetUp());
  ScoreKingMoveRules(withPawn.Call());
  TGradedReply withoutMark("8/8/8/4k3/8/2K5/P7/7R b", 10, "e5d5");
  ASSERT_TRUE(withoutMark.IsSetUp());
  ScoreKingMoveRules(withoutMark.Call());
  EXPECT_EQ(withPawn.Primary() - withoutMark.Primary(), -2);
}

// The surrounded-king no-loss rule: a reply that attacks a White piece and
// one that attacks a White man near the Black king count apart, and both
// together twice.
TEST(SurroundedKingNoLossRuleTests, PieceThreatAndThreatNearTheKingCountApart) {
  constexpr std::uint32_t kSurroundedNoLoss = SH_DONTLOSEANYFIGURES | SH_ASSERTBLACKKINGSURROUNDED;
  ExpectBlockRows(ScoreSpecialHeuristicRules,
                  {
                      // Nb5 attacks only the d6 pawn, two squares from the Black king.
                      {"pawn near the king", "4k3/8/3P4/8/2n5/8/8/K7 b", 10, "c4b5", kSurroundedNoLoss, 0, 0, -2},
                      // Nd2 attacks the f1 rook, far from the Black king.
                      {"piece far away", "4k3/8/8/8/2n5/8/8/5R1K b", 10, "c4d2", kSurroundedNoLoss, 0, 0, -2},
                      // Nb5 attacks the d6 bishop beside the Black king: both.
                      {"piece near the king", "4k3/8/3B4/8/2n5/8/8/K7 b", 10, "c4b5", kSurroundedNoLoss, 0, 0, -4},
                      // Without the two heuristics the rule does not run.
                      {"heuristics off", "4k3/8/3B4/8/2n5/8/8/K7 b", 10, "c4b5", 0, 0, 0, 0},
                  });
}

// The promotion scan of the node: a third-rank pawn whose capture of White's
// last piece is answered as doubtful (White keeps no mating material) still
// promotes; the push beside it fails to the knight's reach.
TEST(PromotionScanTests, ACaptureLeavingWhiteNoMatingMaterialCounts) {
  TGradedReply graded("k7/8/8/7K/8/3p4/4N3/8 b", 10, "a8b8");
  ASSERT_TRUE(graded.IsSetUp());
  EXPECT_EQ(graded.Call().m_Call.m_ucPromotingBlackPawn, D3);
  EXPECT_TRUE(graded.Call().m_Call.m_bBlackPawnPromotes);
}

// The removed-threat rule under the forced-mate heuristic below level 5:
// taking the d5 knight removes its threat on the c7 rook, which counts only
// when the forced-mate parameters were chosen automatically and the rook
// stands near the Black king.
TEST(RemovedThreatRuleTests, AutomaticForcedMateChoiceCountsThreatsNearTheKing) {
  const struct {
    const char* fen;
    bool chosen;
    bool counted;
  } rows[] = {
      {"4k3/2r5/4p3/3N4/8/8/8/6K1 b", false, false},
      {"4k3/2r5/4p3/3N4/8/8/8/6K1 b", true, true},
      {"7k/2r5/4p3/3N4/8/8/8/6K1 b", true, false},  // the rook is far from the king
  };
  for (const auto& row : rows) {
    // Without the forced-mate heuristic the rule always counts the threat.
    TGradedReply plain(row.fen, 10, "e6d5");
    TGradedReply forced(row.fen, 10, "e6d5", SH_FINDFORCEDMATE);
    ASSERT_TRUE(plain.IsSetUp() && forced.IsSetUp()) << row.fen;
    WritableForcedMateSettings(*forced.Call().m_pState).m_cForcedMateLevel = 2;
    WritableForcedMateSettings(*forced.Call().m_pState).m_bForcedMateKingZoneCaptures = row.chosen;
    ScoreCaptureRules(plain.Call());
    ScoreCaptureRules(forced.Call());
    if (row.counted)
      EXPECT_EQ(forced.Primary(), plain.Primary()) << row.fen;
    else
      EXPECT_GT(forced.Primary(), plain.Primary()) << row.fen;
  }
}

}  // namespace
