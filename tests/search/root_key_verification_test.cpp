// The verification of a key proven while Black's replies may have been cut:
// the exact search of the move answers as the brute-force reference does,
// whatever heuristics the board carries, and a mate that a heuristic of
// the engine invents (Black's pawns held still on the ply of the only
// defence) is refused by both roots' analysis of the move.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_keys.h"
#include "search/find_mate.h"
#include "search/root_key_verification.h"
#include "search/root_move_analysis.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

void SetHeuristics(TChessboard* b, std::uint32_t word, std::uint8_t mode) {
  b->m_uiSpecialHeuristics = word;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  b->m_ucSearchMode = mode;
}

TEST(VerifyRootKey, ConfirmsExactlyTheReferenceKeysWhateverTheBoardsHeuristics) {
  struct TCase {
    const char* fen;
    int plies;
  };
  const TCase cases[] = {
      {"6k1/4Rpp1/7R/8/8/3r4/5K2/8 w", 3},  // one key, a try with one refutation
      {"8/4P3/8/6k1/4B3/6B1/5Q2/7K w", 3},  // a dual
      {"8/K7/1R6/8/8/5Q2/P2p4/2k5 w", 3},   // Black's promotion defends the tries
      {"6N1/8/1P6/8/8/B7/7p/k3K2R w", 5},   // one key in three
      {"k7/P7/1BR5/8/7K/8/8/8 w", 5},       // no key in three
  };
  const std::uint32_t words[] = {0, SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE, SH_USEBLOCKBLACKPAWNSLEVEL};
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    const std::vector<std::string> keys = materef::ReferenceKeys(b, c.plies);
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    for (const std::uint32_t word : words) {
      SetHeuristics(b, word, word == 0 ? 2 : 1);
      for (int i = 0; i < n; ++i) {
        const std::string text = movetest::MoveText(moves[i]);
        const bool key = std::find(keys.begin(), keys.end(), text) != keys.end();
        EXPECT_EQ(VerifyRootKey<false>(*b, moves[i]), key ? TKeyCheck::Confirmed : TKeyCheck::Refuted)
            << c.fen << " " << text << " under " << word;
      }
      EXPECT_EQ(b->m_uiSpecialHeuristics, word) << "the board keeps its heuristics";
    }
  }
}

// Bc1-b2+ leaves Black one answer, a pawn interposing on the long diagonal
// (f7-f6 or e7-e5), after which White has no mate: no key. With Black's
// pawns held still on that ply the check looks like mate.
constexpr const char* kPawnDefence = "7k/4pp1P/7K/8/8/8/8/2B5 w";
constexpr int kPawnDefencePlies = 3;

TEST(AnalyseRootMove, AMateInventedByHoldingBlacksPawnsIsRefusedInBothRoots) {
  for (const TRootKind kind : {TRootKind::Serial, TRootKind::Threaded}) {
    const std::string where = kind == TRootKind::Serial ? "serial" : "threaded";
    TRootBoard root(kPawnDefence, kPawnDefencePlies);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    UseSearchLayerHooks(b);
    ASSERT_TRUE(materef::ReferenceKeys(b, kPawnDefencePlies).empty());
    const TMove check = movetest::ParseMove("c1b2");
    SetHeuristics(b, SH_USEBLOCKBLACKPAWNSLEVEL, 1);
    b->m_pSearchContext->m_State.m_Plain.m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = kPawnDefencePlies - 1;
    // The pruned search alone takes the check for mate.
    TChessboard* child = ChildSlotOf(b);
    *child = *b;
    child->m_pParent = b;
    TMove made = check;
    ASSERT_NE(MakeWhiteMove(child, made), MAKE_MOVE_REFUSED);
    ASSERT_EQ((FindMateBlackToMove<0, false>(child)), TNodeResult::Mate) << where;
    // The analysis searches it again with every reply: a certain no mate.
    const TRootMoveAnalysis analysis = AnalyseRootMove<false>(b, kind, check, 0, false, nullptr);
    EXPECT_EQ(analysis.m_Outcome, TRootMoveOutcome::Searched) << where;
    EXPECT_EQ(analysis.m_Result, TNodeResult::NoMate) << where;
  }
}

}  // namespace

namespace {

// The one-colour play mode of a sealed Black bishop lets Black pass and
// keeps White off listed squares. Neither is chess: after Qb1-b6 Black is
// stalemated, which a pass would turn into a mate next move.
TEST(VerifyRootKey, SearchesChessWhateverThePlayMode) {
  constexpr int kPlies = 3;
  TRootBoard root("k7/2K5/8/8/8/8/8/1Q6 w", kPlies);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  const std::vector<std::string> keys = materef::ReferenceKeys(b, kPlies);
  TRootState& lists = StateOf(b).m_Root;
  lists.m_ucForbiddenTargetCount = 1;
  lists.m_ucForbiddenTargetSquares[0] = static_cast<std::uint8_t>(movetest::Sq("b7"));
  lists.m_ucForbiddenPathCount = 0;
  b->m_ucPlayFlags = static_cast<std::uint8_t>(b->m_ucPlayFlags | PF_SPECIAL_RULES);
  SetHeuristics(b, SH_ONECOLORPLAYPOSSIBLE, 1);
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    const std::string text = movetest::MoveText(moves[i]);
    const bool key = std::find(keys.begin(), keys.end(), text) != keys.end();
    EXPECT_EQ(VerifyRootKey<false>(*b, moves[i]), key ? TKeyCheck::Confirmed : TKeyCheck::Refuted) << text;
  }
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "b1b6"), keys.end()) << "the stalemating move is no key";
  EXPECT_NE(std::find(keys.begin(), keys.end(), "b1b7"), keys.end()) << "a listed square still mates";
}

}  // namespace
