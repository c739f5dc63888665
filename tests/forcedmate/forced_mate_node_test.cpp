// The forced-mate node: a mate it claims is a mate by the minimax
// reference within the node's bound, at every level and in every series;
// level 0 finds what the mate-in-two-by-checks test finds; the selector
// names the missing parameter; a stop stores and reports nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/heuristics_entry.h"
#include "board/heuristics_key.h"
#include "board/shared_move_list.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "candidates/candidate_generation.h"
#include "forced_mate_test_support.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_instances.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "forcedmate/forced_mate_node.h"
#include "forcedmate/forced_mate_probe.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/filter/evaluate_white_move.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/engine_host.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/register_caller_protocol.h"
#include "search/mate_in_two_by_checks.h"
#include "search/moves_log.h"
#include "search/search_layer_hooks.h"
#include "working_directory.h"

namespace {

using movetest::TRootBoard;

using fmtest::kVerifyValues;

// The instance that the root loops start at the level.
TNodeKey StartedKey(int level, std::uint8_t verify, std::int16_t depth) {
  return TNodeKey{TNodeFamily::ForcedMate, 0, false, static_cast<std::uint8_t>(level), verify, 1, 0, depth};
}

std::int16_t LevelDepth(int level) { return level <= 6 ? 9 : 11; }

int Bound(const TChessboard* b, std::uint16_t limit) { return std::min<int>(b->m_usPliesLeft, 2 * limit - 1); }

// Limits 3 and 4 leave the last moves to the level's candidates (the probe
// looks for a mate a move shorter); the unbounded limit lets the probe
// cover the plies left.
TEST(FindForcedMate, EveryMateClaimedIsAMateAtEveryLevel) {
  constexpr std::uint16_t kLimits[] = {3, 4, FM_ROOT_CHILD_LIMIT};
  matepos::TMatePositionSource source(2024, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed = 0;
  for (int i = 0; i < 40 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 5 + 2 * (i % 2));
    b->m_ucSearchMode = 2;
    const TChessboard before = *b;
    for (const std::uint16_t limit : kLimits) {
      // The unbounded probe at 7 plies is the generic search's own test.
      if (limit == FM_ROOT_CHILD_LIMIT && b->m_usPliesLeft > 5) continue;
      int reference = -1;  // asked once per limit, when some instance claims a mate
      for (int level = 0; level < CANDIDATE_LEVELS; ++level) {
        for (const std::uint8_t verify : kVerifyValues) {
          for (const std::int16_t depth : {LevelDepth(level), std::int16_t{32767}}) {
            const TForcedMateInstance& node = ForcedMateInstanceOf(StartedKey(level, verify, depth));
            if (node.m_pNode(b, limit) != TNodeResult::Mate) continue;
            ++claimed;
            if (reference < 0) reference = materef::WhiteMatesWithin(b, Bound(b, limit)) ? 1 : 0;
            ASSERT_EQ(reference, 1) << matepos::Describe(b) << ", plies " << b->m_usPliesLeft << ", limit " << limit
                                    << ", level " << level << ", VerifyHeuristics " << int{verify};
            ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
          }
        }
      }
    }
  }
  EXPECT_GT(claimed, 0);
}

// The instances that enter from outside the grid, at the limits their
// callers pass.
TEST(FindForcedMate, EveryMateClaimedOutsideTheGridIsAMate) {
  struct TRow {
    TNodeKey key;
    std::uint16_t limit;
  };
  const TRow rows[] = {
      {{TNodeFamily::ForcedMate, 0, false, 0, 0, 1, 1, 0}, FM_DOUBTFUL_CHECK_LIMIT},
      {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, 3}, FM_PRUNING_CHECK_LIMIT},
      {{TNodeFamily::ForcedMate, 0, false, 2, 1, FM_REGISTER_STORE_ONLY, 0, 7}, 6},
      {{TNodeFamily::ForcedMate, 0, false, 3, 1, FM_REGISTER_STORE_ONLY, 0, 7}, 3},
      {{TNodeFamily::ForcedMate, 0, false, 2, 255, 1, 0, -11}, FM_UNBOUNDED_LIMIT},
      {{TNodeFamily::ForcedMate, 0, false, 2, 0, 1, 0, -32767}, FM_UNBOUNDED_LIMIT},
  };
  matepos::TMatePositionSource source(77, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed = 0;
  for (int i = 0; i < 150 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 3 + 2 * (i % 3));
    // Half of them under the forced-mate switch, as the solve runs them.
    b->m_ucSearchMode = i % 2 == 0 ? 2 : 1;
    b->m_uiSpecialHeuristics = i % 2 == 0 ? 0 : SH_FINDFORCEDMATE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    const TChessboard before = *b;
    for (const TRow& row : rows) {
      if (ForcedMateInstanceOf(row.key).m_pNode(b, row.limit) != TNodeResult::Mate) continue;
      ++claimed;
      ASSERT_TRUE(materef::WhiteMatesWithin(b, Bound(b, row.limit)))
          << matepos::Describe(b) << ", level " << int{row.key.m_ucLevel} << ", depth " << row.key.m_shQuickerMateDepth;
      ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
    }
  }
  EXPECT_GT(claimed, 0);
}

// The one-move evaluation asks its forced-mate node through the layer's
// table, at the limits it passes (6 and 8 moves): what it reports is a mate
// by the reference, and it finds the mates in two.
TEST(FindForcedMateAfterReply, EveryMateReportedIsAMate) {
  matepos::TMatePositionSource source(4242, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  UseForcedMateLayerHooks(root.get());
  int claimed = 0;
  for (int i = 0; i < 120 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 3 + 2 * (i % 3));
    b->m_ucSearchMode = 1;
    const int limit = i % 2 == 0 ? 6 : 8;
    const TChessboard before = *b;
    const bool inTwo = materef::WhiteMatesWithin(b, std::min<int>(3, b->m_usPliesLeft));
    const bool mate = FindForcedMateAfterReply(b, limit);
    ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << matepos::Describe(b);
    // With three plies left the node asks the exact mate-in-two test.
    if (inTwo && b->m_usPliesLeft == 3) {
      EXPECT_TRUE(mate) << "missed: " << matepos::Describe(b);
    }
    if (!mate) continue;
    ++claimed;
    ASSERT_TRUE(materef::WhiteMatesWithin(b, Bound(b, static_cast<std::uint16_t>(limit)))) << matepos::Describe(b);
  }
  EXPECT_GT(claimed, 0);
}

// Level 0 tries every check: a mate whose first move checks is found at
// the node's own candidates (depth 0 has no probe to find it instead).
TEST(FindForcedMate, LevelZeroFindsEveryMateByChecks) {
  const TNodeKey keys[] = {
      {TNodeFamily::ForcedMate, 0, false, 0, 0, 1, 1, 0}, StartedKey(0, 0, 9), StartedKey(0, 1, 32767)};
  matepos::TMatePositionSource source(515, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int found = 0;
  for (int i = 0; i < 300 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 5);
    b->m_ucSearchMode = 2;
    if (!IsWhiteMateInTwoByChecks(b)) continue;
    ++found;
    for (const TNodeKey& key : keys)
      ASSERT_EQ(ForcedMateInstanceOf(key).m_pNode(b, 3), TNodeResult::Mate)
          << matepos::Describe(b) << ", depth " << key.m_shQuickerMateDepth;
  }
  EXPECT_GE(found, 12 / refcheck::kScale);
}

// Kd5, Rh1 against Ka8: a mate in three, none in two.
TEST(FindForcedMate, FindsAMateInThreeAndNoneInTwo) {
  TRootBoard board("k7/8/8/3K4/8/8/8/7R w", 7);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 2;
  ASSERT_TRUE(materef::WhiteMatesWithin(board.get(), 5));
  EXPECT_EQ((FindForcedMate<3, 0, false, 1, false, 3>(board.get(), FM_PRUNING_CHECK_LIMIT)), TNodeResult::Mate);
  EXPECT_EQ((FindForcedMate<3, 0, false, 1, false, 3>(board.get(), 2)), TNodeResult::NoMate);
  EXPECT_EQ((FindForcedMate<5, 1, true, 1, false, 9>(board.get(), 3)), TNodeResult::Mate);
  EXPECT_EQ((FindForcedMate<5, 1, true, 1, false, 9>(board.get(), 2)), TNodeResult::NoMate);
}

// Under SH_FINDFORCEDMATE a doubtful register answer is a "no" at once,
// even where chess has a mate in one; it belongs to the heuristics' key.
TEST(FindForcedMate, ADoubtfulRegisterAnswerUnderTheSwitchIsNo) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TRootBoard board("k7/8/1K6/8/8/8/8/7R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 1;
  board->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board.get());
  StoreDoubtfulInTemporaryRegister(*problem.m_TemporaryRegister, board.get(), 11);
  EXPECT_EQ((FindForcedMate<3, 0, false, 1, false, 3>(board.get(), FM_PRUNING_CHECK_LIMIT)), TNodeResult::NoMate);
  board->m_uiSpecialHeuristics = 0;
  board->m_iHeuristicsKey = 0;
  EXPECT_EQ((FindForcedMate<3, 0, false, 1, false, 3>(board.get(), FM_PRUNING_CHECK_LIMIT)), TNodeResult::Mate);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

TEST(ForcedMateInstanceOf, NamesTheMissingParameterLevelFirstThenVerifyHeuristicsThenDepth) {
  struct TRow {
    TNodeKey key;
    const char* text;  // null: an instance exists
  };
  const TRow rows[] = {
    {{TNodeFamily::ForcedMate, 0, false, 10, 2, 1, 0, 10}, FM_NO_LEVEL_TEXT},
    {{TNodeFamily::ForcedMate, 0, false, 3, 2, 1, 0, 10}, FM_NO_VERIFY_HEURISTICS_TEXT},
    {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, 10}, FM_NO_DEPTH_TEXT},
    {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, -11}, FM_NO_DEPTH_TEXT},
  // The instances only the worker dispatch reaches: the register off, the
  // queen cap on.
#if TESSARINE_FM_FULL_GRID
    {{TNodeFamily::ForcedMate, 0, false, 3, 0, 0, 0, 9}, nullptr},
    {{TNodeFamily::ForcedMate, 0, false, 7, 255, 0, 1, 32767}, nullptr},
#else
    {{TNodeFamily::ForcedMate, 0, false, 3, 0, 0, 0, 9}, FM_NO_DEPTH_TEXT},
    {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 1, 9}, FM_NO_DEPTH_TEXT},
#endif
    {{TNodeFamily::Generic}, FM_NO_LEVEL_TEXT},
    {StartedKey(3, 255, 9), nullptr},
    {StartedKey(9, 1, 32767), nullptr},
    {{TNodeFamily::ForcedMate, 0, false, 2, 255, 1, 0, -32767}, nullptr},
  };
  for (const TRow& row : rows) {
    if (row.text == nullptr) {
      EXPECT_TRUE(ForcedMateInstanceOf(row.key).m_Key == row.key);
      continue;
    }
    try {
      ForcedMateInstanceOf(row.key);
      ADD_FAILURE() << "no error for level " << int{row.key.m_ucLevel};
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), row.text);
    }
  }
#if TESSARINE_FM_FULL_GRID
  EXPECT_EQ(ForcedMateInstanceCount(), 731);
#else
  EXPECT_EQ(ForcedMateInstanceCount(), 137);
#endif
}

// A host that stops the solve at the first progress report: the depth-9
// node reports at 11 plies, before its probe, so the stop comes in the
// middle of the node.
using fmtest::TStoppingHost;

TEST(FindForcedMate, AStopMidSearchStoresAndReportsNothing) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TStoppingHost host(problem);
  problem.m_pHost = &host;
  // Kc6 Kb8 Kb6 Ka8 Rh8: White mates in three, in 5 plies of the 11.
  TRootBoard board("k7/8/8/3K4/8/8/8/7R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 2;
  EXPECT_EQ((FindForcedMate<4, 0, false, 1, false, 9>(board.get(), FM_ROOT_CHILD_LIMIT)), TNodeResult::NoMate);
  EXPECT_GE(host.m_iReports, 1);
  EXPECT_EQ(LookupTemporaryRegister(*problem.m_TemporaryRegister, board.get(), 11), REGISTER_UNKNOWN);
  // Without the stop the same node proves the mate and stores it.
  problem.m_pHost = nullptr;
  problem.StartRun();
  EXPECT_EQ((FindForcedMate<4, 0, false, 1, false, 9>(board.get(), FM_ROOT_CHILD_LIMIT)), TNodeResult::Mate);
  EXPECT_EQ(LookupTemporaryRegister(*problem.m_TemporaryRegister, board.get(), 11), REGISTER_MATE);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

// White's move mates by the reference: every legal reply leaves a mate
// within the plies left.
bool ReferenceMatesWith(TChessboard* b, const char* text) {
  TChessboard* after = movetest::PlayByHand(b, text);
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(after, replies);
  if (n == 0) return materef::InCheck(after);
  for (int j = 0; j < n; ++j)
    if (!materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), b->m_usPliesLeft - 2)) return false;
  return true;
}

// A worker's node searches only the moves it takes from the level's list,
// and a list the other workers used up is no mate with no move tried. The
// depth -32767 node has no probe of its own, so the list alone decides.
TEST(FindForcedMateOnSharedList, SearchesTheMovesItTakes) {
  struct TRow {
    std::initializer_list<const char*> moves;
    std::uint8_t nextIndex;
    bool mate;  // Kb6 mates in two; the node's children then end at its depth end
  };
  const TRow rows[] = {
      {{"c6b6"}, 0, true},          {{"h1h2", "c6b6"}, 0, true},  {{"h1h2", "c6b6"}, 2, false},
      {{"h1g1", "c6d6"}, 0, false}, {{"c6c7", "h1h7"}, 0, false},
  };
  for (const TRow& row : rows) {
    TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 5);
    ASSERT_TRUE(board.IsSetUp());
    UseSearchLayerHooks(board.get());
    board->m_ucSearchMode = 2;
    bool reference = false;
    TSharedMoveList list;
    for (const char* text : row.moves) {
      if (list.m_ucCount >= row.nextIndex) reference |= ReferenceMatesWith(board.get(), text);
      list.m_Moves[list.m_ucCount++] = movetest::ParseMove(text);
    }
    list.m_ucNextIndex = row.nextIndex;
    const TNodeResult answer = FindForcedMateOnSharedList<2, 0, false, 1, false, -32767>(board.get(), &list);
    if (answer == TNodeResult::Mate) {
      EXPECT_TRUE(reference) << *row.moves.begin();
    }
    if (row.mate) {
      EXPECT_EQ(answer, TNodeResult::Mate) << *row.moves.begin();
    }
    if (row.nextIndex == list.m_ucCount) {
      EXPECT_EQ(answer, TNodeResult::NoMate);
    }
    if (answer == TNodeResult::NoMate) {
      EXPECT_EQ(list.m_ucNextIndex, list.m_ucCount) << "every move taken";
    }
  }
}

int g_FilterCalls = 0;
TWhiteFilterResult CountingFilter(TChessboard*, int count, TMove*, bool) {
  ++g_FilterCalls;
  return {.m_iKept = count};
}

// The candidate filter runs where both the budget and the plies left
// exceed 12, but never on a list a level handed over: the node that
// shared it filtered it, and its workers' indices name its moves.
TEST(FindForcedMateOnSharedList, AHandedOverListIsNotFilteredAgain) {
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 13);
  ASSERT_TRUE(board.IsSetUp());
  THeuristicsEntry entry = PassThroughHeuristicsEntry();
  entry.FilterWhiteCandidates = CountingFilter;
  TSearchHooks hooks = SearchLayerHooks();
  hooks.m_pHeuristics = &entry;
  board->m_pSearchContext->m_Hooks = hooks;
  board->m_ucSearchMode = 2;
  g_FilterCalls = 0;
  TSharedMoveList list;
  list.m_Moves[list.m_ucCount++] = movetest::ParseMove("c6b6");
  EXPECT_EQ((FindForcedMateOnSharedList<2, 0, false, 1, false, -32767>(board.get(), &list)), TNodeResult::Mate);
  EXPECT_EQ(g_FilterCalls, 0);
  EXPECT_EQ((FindForcedMate<2, 0, false, 1, false, -32767>(board.get(), FM_UNBOUNDED_LIMIT)), TNodeResult::Mate);
  EXPECT_EQ(g_FilterCalls, 1);
}

// VerifyHeuristics 255: the strict edge flag the probe clears is set again,
// and the node's SH word and key are as before, whatever the answer.
TEST(FindForcedMate, VerifyHeuristics255GivesTheStrictFlagBack) {
  TRootBoard board("k7/8/2K5/8/8/8/2B5/3Q4 w", 5);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  board->m_uiSpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board.get());
  const TChessboard before = *board.get();
  WritableHeuristicSettings(StateOf(board.get())).m_bDontLetKingMoveStrict = true;
  for (const std::uint16_t limit : {std::uint16_t{3}, FM_ROOT_CHILD_LIMIT}) {
    FindForcedMate<4, 255, false, 1, false, 9>(board.get(), limit);
    EXPECT_TRUE(IsKingMoveStrict(StateOf(board.get()))) << limit;
    EXPECT_EQ(std::memcmp(&before, board.get(), sizeof before), 0) << limit;
  }
}

// A reply the board's heuristics refuse at make-move (here Black's pawn
// moves one ply down, SH_USEBLOCKBLACKPAWNSLEVEL) is still a reply: a
// White move is not proven by replies left out. The probes run without
// the heuristics (VerifyHeuristics 0), so every claim is the node's own.
TEST(FindForcedMate, RepliesTheHeuristicsRefuseAreNotTakenForAnswered) {
  const TNodeKey keys[] = {{TNodeFamily::ForcedMate, 0, false, 2, 0, 1, 0, -32767},
                           StartedKey(0, 0, 9),
                           StartedKey(5, 0, 9),
                           StartedKey(9, 0, 11)};
  matepos::TMatePositionSource source(4242, matepos::TMaterial{4, 3});
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed = 0;
  for (int i = 0; i < 200 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, 5);
    b->m_ucSearchMode = 1;
    b->m_uiSpecialHeuristics = SH_USEBLOCKBLACKPAWNSLEVEL;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    StateOf(b).m_HeuristicLine.m_QueenLine.m_shBlockBlackPawnsPly = static_cast<std::int16_t>(b->m_usPliesLeft - 1);
    for (const TNodeKey& key : keys) {
      for (const std::uint16_t limit : {std::uint16_t{3}, FM_UNBOUNDED_LIMIT}) {
        if (limit == FM_UNBOUNDED_LIMIT && key.m_shQuickerMateDepth > 0) continue;  // its probe would decide
        if (ForcedMateInstanceOf(key).m_pNode(b, limit) != TNodeResult::Mate) continue;
        ++claimed;
        ASSERT_TRUE(materef::WhiteMatesWithin(b, Bound(b, limit)))
            << matepos::Describe(b) << ", level " << int{key.m_ucLevel} << ", limit " << limit;
      }
    }
  }
  EXPECT_GT(claimed, 0);
}

// White takes the Black queen with check; for one reply the level's
// candidates find no mate and the generic search of the fallback does,
// while a later reply still has to be answered. The fallback answers only
// its own reply: where the later one is mated the node mates, and where it
// escapes (no mate within the plies at all) the node must not claim one.
TEST(FindForcedMate, AFallbackThatMatesAnswersOnlyItsOwnReply) {
  const TNodeKey levelZeroNoProbe{TNodeFamily::ForcedMate, 0, false, 0, 0, 1, 1, 0};
  const TNodeKey level1 = StartedKey(1, 0, 9);
  const TNodeKey level3 = StartedKey(3, 0, 9);
  const struct {
    const char* fen;
    std::initializer_list<TNodeKey> keys;
    bool mate;
  } rows[] = {
      {"5R2/8/2P5/8/8/qk1B4/8/R3K2R w", {levelZeroNoProbe, StartedKey(0, 0, 9), level1, level3}, true},
      {"6B1/6k1/2P1q1p1/8/8/5P2/3Q4/4K2R w", {level1, level3}, true},
      {"7Q/4p1K1/7q/5k2/2N5/6R1/8/8 w", {level1, level3}, true},
      {"N7/1P6/1BQ5/8/1p6/1kq5/3K4/8 w", {levelZeroNoProbe, StartedKey(0, 0, 9), level1, level3}, false},
      {"B6R/k7/1q6/B2R4/8/2p5/K7/8 w", {levelZeroNoProbe}, false},
      {"2R5/p7/2R5/8/3KN3/8/4kq2/8 w", {level3}, false},
      {"8/8/8/3R3P/8/6k1/8/3qKB2 w", {level3}, false},
  };
  for (const auto& row : rows) {
    TRootBoard board(row.fen, 7);
    ASSERT_TRUE(board.IsSetUp()) << row.fen;
    UseSearchLayerHooks(board.get());
    board->m_ucSearchMode = 2;
    ASSERT_EQ(materef::WhiteMatesWithin(board.get(), 7), row.mate) << row.fen;
    for (const TNodeKey& key : row.keys) {
      EXPECT_EQ(ForcedMateInstanceOf(key).m_pNode(board.get(), 4), row.mate ? TNodeResult::Mate : TNodeResult::NoMate)
          << row.fen << ", level " << int{key.m_ucLevel} << ", depth " << key.m_shQuickerMateDepth;
    }
  }
}

// With LogMoves the node traces its moves and results: a White move that
// mates ends with the mate line under it, and a child cut by the limit
// rather than by its plies says so; without it no file is written.
TEST(FindForcedMate, TheMovesLogTracesTheNodeOnlyWhenLogging) {
  for (const bool logMoves : {false, true}) {
    TScopedWorkingDirectory directory;
    // Kd5, Rh1 against Ka8: mate in three, none in two.
    TRootBoard board("k7/8/8/3K4/8/8/8/7R w", 7);
    ASSERT_TRUE(board.IsSetUp());
    UseSearchLayerHooks(board.get());
    board->m_ucSearchMode = 2;
    const TNodeResult answer = logMoves ? FindForcedMate<5, 1, true, 1, false, 9>(board.get(), 3)
                                        : FindForcedMate<5, 1, false, 1, false, 9>(board.get(), 3);
    EXPECT_EQ(answer, TNodeResult::Mate);
    CloseMovesLogFile(board->m_pSearchContext);
    const std::string path = directory.Folder().File(MovesLogFileName(0, 0));
    if (!logMoves) {
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    std::istringstream in(TTempFolder::Read(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "\t1.mate");
    const bool cut = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("end of FindForcedMate depth") != std::string::npos;
    });
    EXPECT_TRUE(cut);
  }
}

// A manual-control request for the position right above the node makes
// its loop unwind; that answer proves nothing, so the node says no mate,
// even where White mates, and stores nothing.
TEST(FindForcedMate, AnUnwindForARequestIsNoMate) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(1024);
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 11);
  ASSERT_TRUE(board.IsSetUp());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  UseSearchLayerHooks(board.get());
  board->m_ucSearchMode = 2;
  ASSERT_TRUE(problem.PostRequest(TARGET_ALL_THREADS, 12, 0, 0, TMove{}));
  EXPECT_EQ((FindForcedMate<2, 0, false, 1, false, -32767>(board.get(), FM_UNBOUNDED_LIMIT)), TNodeResult::NoMate);
  EXPECT_EQ(LookupTemporaryRegister(*problem.m_TemporaryRegister, board.get(), 11), REGISTER_UNKNOWN);
  problem.ClearRequest();
  EXPECT_EQ((FindForcedMate<2, 0, false, 1, false, -32767>(board.get(), FM_UNBOUNDED_LIMIT)), TNodeResult::Mate);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

}  // namespace
