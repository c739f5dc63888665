// The special-heuristic checks of a White candidate: which moves each
// heuristic rejects, the two that change the line's heuristics instead,
// and that a node under these heuristics never claims more than the
// reference proves.

#include <gtest/gtest.h>

#include <string>

#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "reference_check.h"
#include "search/candidate_checks.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// The word is written before the key because ComputeHeuristicsKey reads the board. Search mode 1
// is the mode in which the heuristics act, so a test that wants them idle has to set mode 2 after
// this call.
void SetHeuristics(TChessboard* b, std::uint32_t sh) {
  b->m_uiSpecialHeuristics = sh;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  b->m_ucSearchMode = 1;
}

// Plays the move on a copy of the node in the node's child slot, so the node itself stays as it
// was. Returns null when make-move refuses; made holds the parsed move for the check that follows.
TChessboard* MakeCandidate(TChessboard* node, const char* text, TMove& made) {
  TChessboard* child = ChildSlotOf(node);
  *child = *node;
  // Must follow the copy, which brings over the node's own parent pointer.
  child->m_pParent = node;
  made = movetest::ParseMove(text);
  return MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED ? nullptr : child;
}

// The check's verdict on the candidate, or -1 when make-move refuses it.
std::int64_t Verdict(TChessboard* node, const char* text) {
  TMove made{};
  TChessboard* child = MakeCandidate(node, text, made);
  // The check returns an unsigned 32-bit word, so -1 in 64 bits equals no verdict. A refused move
  // thus fails its case instead of passing as "not rejected".
  if (child == nullptr) return -1;
  return RejectingHeuristicOfCandidate(node, child, made);
}

struct TCase {
  const char* name;
  const char* fen;
  const char* move;
  std::uint32_t sh;
  // The bit of the heuristic that rejects the move, or 0 when the candidate passes.
  std::uint32_t expected;
};

void RunCases(const TCase* cases, std::size_t n, void (*prepare)(TChessboard*) = nullptr) {
  for (std::size_t i = 0; i < n; ++i) {
    const TCase& c = cases[i];
    TRootBoard root(c.fen, 5);
    // A fatal failure leaves RunCases alone: the remaining rows are skipped, but the calling test
    // goes on.
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    SetHeuristics(root.get(), c.sh);
    // Runs before the candidate is made, so the check already sees the changed settings.
    if (prepare != nullptr) prepare(root.get());
    EXPECT_EQ(Verdict(root.get(), c.move), std::int64_t{c.expected}) << c.name;
  }
}

// The knight on c6 attacks b4 but not b2. The pawn on e5 sets the limit at rank 5, so b6 is past
// it and b3 below. On g7 the king can take the rook, on c6 the b7 pawn recaptures. The last row
// repeats the first move under another bit, so the verdict depends on the word and not on the
// position alone.
TEST(RejectingHeuristicOfCandidate, SweepingRookMustNeitherHangNorPassBlacksPawns) {
  constexpr std::uint32_t R = SH_SWEEPINGWHITEROOK;
  const TCase cases[] = {
      {"the knight takes the rook", "7k/8/2n5/8/8/8/8/1R5K w", "b1b4", R, R},
      {"a safe rook move", "7k/8/2n5/8/8/8/8/1R5K w", "b1b2", R, 0},
      {"up to the first black pawn's rank", "7k/8/2n5/4p3/8/8/8/1R5K w", "b1b6", R, R},
      {"below the first black pawn's rank", "7k/8/2n5/4p3/8/8/8/1R5K w", "b1b3", R, 0},
      {"undefended next to the king", "7k/8/2n5/8/8/8/8/6RK w", "g1g7", R, R},
      {"taking a defended knight", "7k/1p6/2n5/8/8/8/8/n1R4K w", "c1c6", R, R},
      {"without the heuristic", "7k/8/2n5/8/8/8/8/1R5K w", "b1b4", SH_KEEPKINGONTHEEDGE, 0},
  };
  RunCases(cases, std::size(cases));
}

// A rook that takes an officer it can keep, with the king still able to
// flee, ends the rule for the rest of the line.
TEST(RejectingHeuristicOfCandidate, ASafeCaptureOfAnOfficerLiftsTheSweepingRook) {
  // The defended-knight position without the pawn on b7, so nothing can recapture on c6.
  TRootBoard root("7k/8/2n5/8/8/8/8/n1R4K w", 5);
  ASSERT_TRUE(root.IsSetUp());
  // The second bit shows that the check clears the sweeping-rook bit and no other.
  SetHeuristics(root.get(), SH_SWEEPINGWHITEROOK | SH_DONTLEAVEMAINDIAGONAL);
  TMove made{};
  TChessboard* child = MakeCandidate(root.get(), "c1c6", made);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(RejectingHeuristicOfCandidate(root.get(), child, made), 0u);
  EXPECT_EQ(child->m_uiSpecialHeuristics, SH_DONTLEAVEMAINDIAGONAL);
  // Word and key have to change together, or the key would still stand for the old word.
  EXPECT_EQ(child->m_iHeuristicsKey, ComputeHeuristicsKey(child));
  // The node's own word stays.
  EXPECT_EQ(root->m_uiSpecialHeuristics, SH_SWEEPINGWHITEROOK | SH_DONTLEAVEMAINDIAGONAL);
}

// Bc6 attacks e8 and also opens the e-file for the rook; the king still has d8, f8 and f7, yet the
// move passes. After Bh7 the rook checks alone and d7, d8, f7 and f8 are free, so it is rejected.
TEST(RejectingHeuristicOfCandidate, SurroundedKingRuleSparesDoubleChecks) {
  constexpr std::uint32_t S = SH_ASSERTBLACKKINGSURROUNDED;
  const TCase cases[] = {
      {"double check, flights left", "4k3/8/8/8/4B3/8/8/4R2K w", "e4c6", S, 0},
      {"rook check, four flights", "4k3/8/8/8/4B3/8/8/4R2K w", "e4h7", S, S},
      // Away from the king: more flights than before the move.
      {"a queen move away from the king in the open", "8/8/8/4k3/8/Q7/8/7K w", "a3c1", S, S},
  };
  RunCases(cases, std::size(cases));
}

// Qc1 covers f4 alone among the squares around e5, which leaves seven flights, none on the edge.
// Qb2 leaves the king on h8 just g8 and h7, and that passes.
TEST(RejectingHeuristicOfCandidate, StrictSurroundedKingCountsEdgeSquaresOnce) {
  const TCase cases[] = {
      {"the king in the open", "8/8/8/4k3/8/Q7/8/7K w", "a3c1", SH_ASSERTBLACKKINGSURROUNDED,
       SH_ASSERTBLACKKINGSURROUNDED},
      // Kh8: g8 and h7 are edge squares, counted once; g7 is taken.
      {"the king boxed in the corner", "7k/8/5K2/8/8/8/8/1Q6 w", "b1b2", SH_ASSERTBLACKKINGSURROUNDED, 0},
  };
  // Strictness is a setting in the search state, not a bit of the heuristics word, so it needs the
  // prepare step.
  RunCases(cases, std::size(cases),
           [](TChessboard* b) { WritableHeuristicSettings(StateOf(b)).m_bAssertSurroundedStrict = true; });
}

TEST(RejectingHeuristicOfCandidate, BishopKeepsTheDiagonalOfTheKingOnlyUnderTheStrictEdgeRule) {
  // Both bits are needed for a rejection, but the verdict names the diagonal bit alone.
  constexpr std::uint32_t D = SH_DONTLEAVEMAINDIAGONAL | SH_KEEPKINGONTHEEDGE;
  const TCase strict[] = {
      {"leaving the diagonal", "7k/6p1/8/8/8/8/1B6/K7 w", "b2c1", D, SH_DONTLEAVEMAINDIAGONAL},
      {"along the diagonal", "7k/6p1/8/8/8/8/1B6/K7 w", "b2d4", D, 0},
      {"without the keep-on-edge bit", "7k/6p1/8/8/8/8/1B6/K7 w", "b2c1", SH_DONTLEAVEMAINDIAGONAL, 0},
  };
  RunCases(strict, std::size(strict),
           [](TChessboard* b) { WritableHeuristicSettings(StateOf(b)).m_bDontLetKingMoveStrict = true; });
  // Same position, move and word as the first strict row; the setting alone turns the rejection
  // into a pass.
  const TCase mild[] = {{"leaving the diagonal, mild rule", "7k/6p1/8/8/8/8/1B6/K7 w", "b2c1", D, 0}};
  RunCases(mild, std::size(mild),
           [](TChessboard* b) { WritableHeuristicSettings(StateOf(b)).m_bDontLetKingMoveStrict = false; });
}

// Black's queen just moved, the move marked by the filter, a Black
// promotion on the line: White must take it.
TEST(RejectingHeuristicOfCandidate, APromotedQueenThatMovedMustBeTaken) {
  struct TQueenCase {
    const char* name;
    const char* move;
    bool strict;
    bool marked;
    std::uint32_t expected;
  };
  // The first row meets every condition; each later row changes just one of them, and that is
  // enough to let the move pass.
  const TQueenCase cases[] = {
      {"left alone", "d1d2", true, true, SH_DONTLETPROMOTEDQUEENMOVE},
      {"taken", "d1d5", true, true, 0},
      {"left alone, rule not strict", "d1d2", false, true, 0},
      {"left alone, move not marked", "d1d2", true, false, 0},
  };
  for (const TQueenCase& c : cases) {
    TRootBoard root("k7/8/8/8/3q4/8/8/3RK3 b", 6);
    ASSERT_TRUE(root.IsSetUp());
    // The queen's step is really played, so the node's last move is d4d5 when the mark is added to
    // it.
    TChessboard* node = movetest::PlayByHand(root.get(), "d4d5");
    SetHeuristics(node, SH_DONTLETPROMOTEDQUEENMOVE);
    if (c.marked) node->m_LastMove.m_ucPromotion |= MOVE_MARK_FILTERED;
    node->m_usStateFlags |= 1;  // a Black promotion on the line
    WritableHeuristicSettings(StateOf(node)).m_bDontLetPromotedStrict = c.strict;
    EXPECT_EQ(Verdict(node, c.move), std::int64_t{c.expected}) << c.name;
  }
}

TEST(RejectingHeuristicOfCandidate, KeptBlockedFiguresMustStayAsListed) {
  struct TKeptCase {
    const char* name;
    std::uint8_t kept;
    std::uint32_t expected;
  };
  const TKeptCase cases[] = {
      {"as listed", 12, 0},
      {"free", 0xFF, 0},
      {"elsewhere", 20, SH_DONTLETFIGUREUNBLOCK},
  };
  for (const TKeptCase& c : cases) {
    TRootBoard root("k7/8/8/8/3q4/8/8/3RK3 b", 6);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* node = movetest::PlayByHand(root.get(), "d4d5");
    // The promoted-queen bit is not set, so leaving the queen on d5 alone cannot be what rejects
    // d1d2.
    SetHeuristics(node, SH_DONTLETFIGUREUNBLOCK);
    node->m_LastMove.m_ucPromotion |= MOVE_MARK_FILTERED;
    TSearchStatePlain& st = StateOf(node);
    WritableHeuristicSettings(st).m_bDontLetPromotedStrict = true;
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount = 1;
    st.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[0] = 12;
    TMove made{};
    TChessboard* child = MakeCandidate(node, "d1d2", made);
    ASSERT_NE(child, nullptr) << c.name;
    // Written after the move is made, because MakeCandidate overwrites the whole child with the
    // node. The list holds square 12: 12 matches it, 0xFF counts as free, and 20 is a mismatch.
    child->m_ucKeptBlockedSquares[0] = c.kept;
    EXPECT_EQ(RejectingHeuristicOfCandidate(node, child, made), c.expected) << c.name;
  }
}

TEST(RejectingHeuristicOfCandidate, MarksTheLineWhenBlackTookAnOfficer) {
  for (const bool inMask : {true, false}) {
    TRootBoard root("k7/8/8/8/3q4/8/1N6/4K3 b", 6);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* node = movetest::PlayByHand(root.get(), "d4b2");
    SetHeuristics(node, SH_DONTLOSEANYFIGURES | (inMask ? SH_KEEPKINGONTHEEDGE : 0));
    TMove made{};
    TChessboard* child = MakeCandidate(node, "e1f1", made);
    ASSERT_NE(child, nullptr);
    // Cleared first, so that a flag found set afterwards can come only from the check.
    child->m_usStateFlags &= static_cast<std::uint16_t>(~SF_BLACK_TOOK_OFFICER);
    EXPECT_EQ(RejectingHeuristicOfCandidate(node, child, made), 0u);
    // The verdict is 0 both times; the flag appears only when SH_KEEPKINGONTHEEDGE joins
    // SH_DONTLOSEANYFIGURES.
    EXPECT_EQ((child->m_usStateFlags & SF_BLACK_TOOK_OFFICER) != 0, inMask);
  }
}

// Without heuristics (search mode 2) nothing is ever rejected or changed.
TEST(RejectingHeuristicOfCandidate, NeverActsWithoutHeuristics) {
  matepos::TMatePositionSource source(515);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < 100; ++i) {
    TChessboard* b = source.Next(root, 5);
    SetHeuristics(b, kCandidateCheckMask);
    // Has to come after SetHeuristics, which sets mode 1.
    b->m_ucSearchMode = 2;
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    for (int k = 0; k < n; ++k) {
      TChessboard* child = ChildSlotOf(b);
      *child = *b;
      child->m_pParent = b;
      TMove made = moves[k];
      if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) continue;
      // Taken after the move, so changes made by MakeWhiteMove are not blamed on the check.
      const TChessboard before = *child;
      EXPECT_EQ(RejectingHeuristicOfCandidate(b, child, made), 0u) << matepos::Describe(b);
      EXPECT_EQ(child->m_uiSpecialHeuristics, before.m_uiSpecialHeuristics);
      EXPECT_EQ(child->m_usStateFlags, before.m_usStateFlags);
    }
  }
}

// Under these heuristics a rejected move makes the node doubtful: a mate
// it claims and a certain no-mate both agree with the reference.
TEST(FindMate, UnderTheCandidateHeuristicsClaimsNoMoreThanTheReference) {
  matepos::TMatePositionSource source(2727, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const std::uint32_t words[] = {SH_SWEEPINGWHITEROOK, SH_ASSERTBLACKKINGSURROUNDED,
                                 SH_SWEEPINGWHITEROOK | SH_ASSERTBLACKKINGSURROUNDED};
  const int count = 300 / refcheck::kScale;
  int doubtful = 0;
  for (int i = 0; i < count; ++i) {
    // The same remainder picks the word: the two single bits are searched at 3 plies, the combined
    // word at 5.
    const int plies = i % 3 == 2 ? 5 : 3;
    TChessboard* b = source.Next(root, plies);
    SetHeuristics(b, words[i % 3]);
    const bool reference = materef::WhiteMatesWithin(b, plies);
    const TNodeResult result = FindMate(b, true);
    const std::string where = matepos::Describe(b) + ", plies " + std::to_string(plies);
    // A doubtful result is compared with nothing: a rejected move may have been the mating one, so
    // either reference answer is allowed.
    if (result == TNodeResult::Mate) {
      EXPECT_TRUE(reference) << where;
    } else if (result == TNodeResult::NoMate) {
      EXPECT_FALSE(reference) << where;
    }
    EXPECT_TRUE(result == TNodeResult::Mate || result == TNodeResult::NoMate || result == TNodeResult::Doubtful)
        << static_cast<int>(result) << where;
    doubtful += result == TNodeResult::Doubtful;
  }
  // The checks did reject somewhere in the sample.
  EXPECT_GT(doubtful, 0);
}

}  // namespace
