// The edges of the node's parameter rows: the queen cap, the escalation
// thresholds, the progress plies and the probe heuristics of
// VerifyHeuristics 255 with their restore.

#include <gtest/gtest.h>

#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "forcedmate/forced_mate_node_rules.h"
#include "forcedmate/forced_mate_probe.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// The child's limit after White's move on the board.
std::uint16_t ChildLimitAfter(const char* fen, const char* move, std::uint16_t limit) {
  TRootBoard board(fen, 21);
  EXPECT_TRUE(board.IsSetUp()) << fen;
  TChessboard* child = movetest::PlayByHand(board.get(), move);
  return forced_mate::QueenCappedLimit(board.get(), child, movetest::ParseMove(move), limit);
}

TEST(ForcedMateNodeRules, QueenCap) {
  struct TRow {
    const char* fen;
    const char* move;
    std::uint16_t limit;
    std::uint16_t child;
  };
  // Two Black officers off the edge (knight c6, bishop f5), then three
  // (a rook e4 added).
  const TRow rows[] = {
      {"k7/8/2n5/5b2/8/8/8/Q5K1 w", "a1a2", 6, 4},      // a queen move: 4, not 5
      {"k7/8/2n5/5b2/8/8/8/Q5K1 w", "a1a2", 5, 4},      // 4 with or without the cap
      {"k7/8/2n5/5b2/8/8/8/Q5K1 w", "a1a2", 40, 4},     // a long limit is cut too
      {"k7/8/2n5/5b2/8/8/8/Q5K1 w", "a1a2", 32767, 4},  // and the unbounded one
      {"k7/8/2n5/5b2/4r3/8/8/Q5K1 w", "a1a2", 6, 5},    // three officers: no cap
      {"k7/8/2n5/5b2/8/8/8/R5K1 w", "a1a2", 6, 5},      // a rook move: no cap
      {"k7/4P3/2n5/5b2/8/8/8/6K1 w", "e7e8q", 6, 4},    // a promotion to a queen counts
      {"k7/4P3/2n5/5b2/8/8/8/6K1 w", "e7e8r", 6, 5},    // to a rook it does not
      {"k7/8/2n5/5b2/8/8/3Q4/6K1 w", "d2f4", 3, 2},     // limit - 1 at 2: never raised
  };
  for (const TRow& row : rows)
    EXPECT_EQ(ChildLimitAfter(row.fen, row.move, row.limit), row.child)
        << row.fen << " " << row.move << " " << row.limit;
}

// Progress at 11 plies left (mod 32), beyond 11 only with 11 plies of the
// line behind the node.
TEST(ForcedMateNodeRules, ProgressPlies) {
  struct TRow {
    std::uint16_t plies, root;
    bool due;
  };
  const TRow rows[] = {
      {11, 11, true}, {43, 54, true},  {43, 53, false}, {43, 43, false},
      {75, 90, true}, {27, 60, false}, {13, 60, false}, {9, 60, false},
  };
  TRootBoard board("k7/8/8/8/8/8/8/6KR w", 11);
  ASSERT_TRUE(board.IsSetUp());
  for (const TRow& row : rows) {
    board->m_usPliesLeft = row.plies;
    board->m_usRootPlies = row.root;
    EXPECT_EQ(forced_mate::IsProgressDue(board.get()), row.due) << row.plies << " of " << row.root;
  }
}

// Plays the moves in turn from the board, each on its parent's child
// slot, with the search's make-moves; the last board.
TChessboard* PlayLine(TChessboard* from, std::initializer_list<const char*> moves) {
  TChessboard* b = from;
  for (const char* text : moves) {
    TChessboard* child = CopyIntoChildSlot(b);
    TMove move = movetest::ParseMove(text);
    const std::uint8_t made = b->IsWhiteToMove() ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, false);
    EXPECT_EQ(made, MAKE_MOVE_MADE) << text;
    b = child;
  }
  return b;
}

// Qxd7+ Kf8 Qd1 Ke8 comes back to the start but for the pawn taken next to
// the Black king: at 13 plies left the node escalates two levels, at 11 it
// is not asked; two plies later the grandparent escalates one level once 6
// plies of the line are played, not at 5.
TEST(ForcedMateNodeRules, EscalationThresholds) {
  struct TRow {
    int rootPlies;
    bool further;        // two more plies, Qd2 Kf8
    int playedOverride;  // 0: as played
    bool twoLevels, oneLevel;
  };
  const TRow rows[] = {
      {17, false, 0, true, false},   // 13 plies left
      {15, false, 0, false, false},  // 11 plies left
      {19, true, 0, false, true},    // 13 left, 6 played
      {19, true, 5, false, false},   // as if 5 played
      {17, true, 0, false, false},   // 11 left
  };
  for (const TRow& row : rows) {
    TRootBoard root("4k3/3p4/8/8/8/8/8/3QK3 w", row.rootPlies);
    ASSERT_TRUE(root.IsSetUp());
    UseSearchLayerHooks(root.get());
    TChessboard* node = PlayLine(root.get(), {"d1d7", "e8f8", "d7d1", "f8e8"});
    if (row.further) node = PlayLine(node, {"d1d2", "e8f8"});
    if (row.playedOverride != 0)
      node->m_usRootPlies = static_cast<std::uint16_t>(node->m_usPliesLeft + row.playedOverride);
    const forced_mate::TEscalation e = forced_mate::EscalationOf(node);
    EXPECT_EQ(e.m_bTwoLevels, row.twoLevels) << row.rootPlies << " " << row.further;
    EXPECT_EQ(e.m_bOneLevel, row.oneLevel) << row.rootPlies << " " << row.further;
  }
}

// VerifyHeuristics 255 with the edge rule: the probe runs with the strict
// flag off and, for king, queen and bishop, the surrounded king in place of
// the edge; the node gets its word, key and flag back.
TEST(ForcedMateNodeRules, VerifyHeuristics255RestoresTheStrictFlag) {
  struct TRow {
    const char* fen;
    bool strict;
    std::uint32_t probeWord;
  };
  const std::uint32_t word = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE | SH_SWEEPINGWHITEROOK;
  const TRow rows[] = {
      {"k7/8/8/8/8/8/2B5/3QK3 w", true, SH_ASSERTBLACKKINGSURROUNDED | SH_SWEEPINGWHITEROOK},
      {"k7/8/8/8/8/8/8/R2RK3 w", true, SH_KEEPKINGONTHEEDGE | SH_SWEEPINGWHITEROOK},
      {"k7/8/8/8/8/8/8/R2RK3 w", false, SH_KEEPKINGONTHEEDGE | SH_SWEEPINGWHITEROOK},  // two rooks: kept
      {"k7/8/8/8/8/8/8/RNBNK3 w", false, SH_ASSERTBLACKKINGSURROUNDED | SH_SWEEPINGWHITEROOK},
  };
  for (const TRow& row : rows) {
    TRootBoard board(row.fen, 11);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    board->m_uiSpecialHeuristics = word;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board.get());
    const std::int32_t key = board->m_iHeuristicsKey;
    WritableHeuristicSettings(StateOf(board.get())).m_bDontLetKingMoveStrict = row.strict;
    forced_mate::TProbeHeuristics<255> probe(board.get());
    EXPECT_EQ(board->m_uiSpecialHeuristics, row.probeWord) << row.fen;
    EXPECT_FALSE(IsKingMoveStrict(StateOf(board.get()))) << row.fen;
    probe.Restore();
    EXPECT_EQ(board->m_uiSpecialHeuristics, word) << row.fen;
    EXPECT_EQ(board->m_iHeuristicsKey, key) << row.fen;
    EXPECT_EQ(IsKingMoveStrict(StateOf(board.get())), row.strict) << row.fen;
  }
}

// VerifyHeuristics 0 probes with no heuristic at all; 1 keeps the word but
// the forced-mate switch (and, on a second cycle, the surrounded king).
TEST(ForcedMateNodeRules, ProbeWordsOfTheOtherSeries) {
  TRootBoard board("k7/8/8/8/8/8/8/6KR w", 11);
  ASSERT_TRUE(board.IsSetUp());
  const std::uint32_t word = 0x1 | SH_FINDFORCEDMATE | SH_ASSERTBLACKKINGSURROUNDED;
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board.get());
  {
    forced_mate::TProbeHeuristics<0> probe(board.get());
    EXPECT_EQ(board->m_uiSpecialHeuristics, 0u);
    EXPECT_EQ(board->m_iHeuristicsKey, 0);
    probe.Restore();
  }
  WritableForcedMateSettings(StateOf(board.get())).m_bForcedMateCycleTwice = true;
  {
    forced_mate::TProbeHeuristics<1> probe(board.get());
    EXPECT_EQ(board->m_uiSpecialHeuristics, 0x1u);
    probe.Restore();
  }
  EXPECT_EQ(board->m_uiSpecialHeuristics, word);
}

// The parallel rule, row by row against the one that holds.
TEST(ForcedMateNodeRules, HandOff) {
  struct TRow {
    std::uint16_t limit;
    std::uint16_t plies, root;
    int count;
    bool handedOver;
    int levels;
    std::uint16_t nodeFlags;
    std::uint32_t heuristics;
    bool due;
  };
  const TRow rows[] = {
      {32767, 13, 15, 2, false, 2, 0, 0, true},
      {0x3FFF, 13, 15, 2, false, 2, 0, 0, false},  // a bounded limit
      {32766, 13, 15, 2, false, 2, 0, 0, true},
      {32767, 13, 15, 1, false, 2, 0, 0, false},  // one candidate
      {32767, 13, 15, 2, true, 2, 0, 0, false},   // a worker's list
      {32767, 15, 15, 2, false, 2, 0, 0, false},  // the line's root
      {32767, 13, 15, 2, false, 1, 0, 0, false},  // beyond the levels: 2 plies played need 2
      {32767, 13, 17, 2, false, 2, 0, 0, false},  // 4 plies played need 3
      {32767, 13, 17, 2, false, 3, 0, 0, true},
      {32767, 11, 13, 2, false, 2, 0, 0, false},  // 11 plies without the flag
      {32767, 11, 13, 2, false, 2, NF_PARALLEL_THRESHOLD, 0, true},
      {32767, 9, 11, 2, false, 2, NF_PARALLEL_THRESHOLD, 0, false},
      {32767, 13, 15, 2, false, 2, 0, SH_ZUGZWANGTRIANGLES, false},
  };
  for (const TRow& row : rows) {
    TChessProblem problem;
    problem.m_nMultithreadingLevels = row.levels;
    TRootBoard board("k7/8/8/8/8/8/8/6KR w", 11);
    ASSERT_TRUE(board.IsSetUp());
    board->m_pProblem = &problem;
    board->m_usPliesLeft = row.plies;
    board->m_usRootPlies = row.root;
    board->m_usNodeFlags = row.nodeFlags;
    board->m_uiSpecialHeuristics = row.heuristics;
    EXPECT_EQ(forced_mate::IsHandOffDue(board.get(), row.limit, row.count, row.handedOver), row.due)
        << row.limit << " " << row.plies << "/" << row.root << " count " << row.count << " levels " << row.levels;
    board->m_pProblem = nullptr;
  }
}

}  // namespace
