// The root solve against the brute-force reference: the same key set on
// random positions, the stop rules on a fixture with duals, the early
// returns, and the root move preparation, which keeps every legal move and
// proves only real keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "attached_problem.h"
#include "board/heuristics_key.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "problem/switched_heuristics.h"
#include "reference_check.h"
#include "search/find_mate_root.h"
#include "search/root_move_preparation.h"
#include "search/search_layer_hooks.h"
#include "search/solve_problem_root.h"

namespace {

using movetest::TRootBoard;

std::vector<std::string> Texts(const TMoveList& list) {
  std::vector<std::string> keys;
  for (const TMove& m : list.m_vMoves) keys.push_back(movetest::MoveText(m));
  std::sort(keys.begin(), keys.end());
  return keys;
}

struct TRootRun {
  std::int8_t result;
  std::vector<std::string> keys;
};

// All solutions, no special heuristics (SH_ word 0).
TRootRun SolveAll(TChessboard* b, int plies, bool freshRegister, bool clearOnStart) {
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  problem->m_Settings.m_bClearRegisterOnStartSolving = clearOnStart;
  b->m_uiSpecialHeuristics = 0;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  TMoveList found;
  found.m_bUnique = 1;
  StartFreshSolve(b);
  const std::int8_t r = SolveProblemRoot(b, plies, &found, false, false, freshRegister, false, true, 1);
  return {r, Texts(found)};
}

TEST(SolveProblemRoot, FindsTheReferenceKeysOnRandomPositions) {
  matepos::TMatePositionSource source(7101);
  matepos::TMatePositionSource light(7102, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 240 / refcheck::kScale;
  int withKeys = 0;
  for (int i = 0; i < count; ++i) {
    const int plies = 1 + 2 * (i % 3);
    TChessboard* b = plies == 5 ? light.Next(root, plies) : source.Next(root, plies);
    const std::string where = matepos::Describe(b) + ", plies " + std::to_string(plies);
    const std::vector<std::string> expected = refcheck::ReferenceKeys(b, plies);
    // Both first passes: the quick pass, and the full pass that the
    // register cleared at the start brings.
    const bool fresh = (i & 1) != 0;
    const bool clearOnStart = (i & 2) != 0;
    const TRootRun run = SolveAll(b, plies, fresh, clearOnStart);
    EXPECT_EQ(run.keys, expected) << where << " fresh " << fresh << " clear " << clearOnStart;
    EXPECT_EQ(run.result, expected.empty() ? ROOT_NO_KEY : ROOT_KEY_FOUND) << where;
    withKeys += !expected.empty();
    if (run.keys != expected) break;
  }
  EXPECT_GT(withKeys, count / 10);
}

// Four moves deep the root prepares its moves first.
TEST(SolveProblemRoot, FindsTheReferenceKeysAfterThePreparation) {
  matepos::TMatePositionSource light(7103, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 16 / refcheck::kScale;
  for (int i = 0; i < count; ++i) {
    TChessboard* b = light.Next(root, 7);
    const std::vector<std::string> expected = refcheck::ReferenceKeys(b, 7);
    const TRootRun run = SolveAll(b, 7, (i & 1) != 0, true);
    EXPECT_EQ(run.keys, expected) << matepos::Describe(b);
    if (run.keys != expected) break;
  }
}

// A dual: two keys by the reference.
constexpr const char* kDualsFen = "8/4P3/8/6k1/4B3/6B1/5Q2/7K w";

TEST(SolveProblemRoot, StopRulesEndTheSolveAfterEnoughKeys) {
  TRootBoard root(kDualsFen, 3);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  const std::vector<std::string> all = refcheck::ReferenceKeys(b, 3);
  ASSERT_GE(all.size(), 2u);
  struct TCase {
    const char* name;
    std::uint8_t modeBits;
    std::uint32_t options;
    std::size_t keys;
  };
  const TCase cases[] = {
      {"first solution", MODE_KEY_MOVE, 0, 1},
      {"stop on dual", MODE_ALL_SOLUTIONS, RO_STOPONDUAL, 2},
      {"stop on three", MODE_ALL_SOLUTIONS, RO_STOPON3SOL, std::min<std::size_t>(3, all.size())},
      {"all", MODE_ALL_SOLUTIONS, 0, all.size()},
  };
  for (const TCase& c : cases) {
    TAttachedProblem problem(b, c.modeBits);
    problem->m_nRunOptions = c.options;
    TMoveList found;
    found.m_bUnique = 1;
    const std::int8_t r = SolveProblemRoot(b, 3, &found, false, false, false, false, false, 1);
    EXPECT_EQ(r, ROOT_KEY_FOUND) << c.name;
    EXPECT_EQ(found.Size(), c.keys) << c.name;
    for (const std::string& k : Texts(found))
      EXPECT_NE(std::find(all.begin(), all.end(), k), all.end()) << c.name << " " << k;
  }
}

TEST(SolveProblemRoot, EarlyReturnsOfThePreparation) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  {
    TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
    TMoveList found;
    EXPECT_EQ(SolveProblemRoot(b, 7, &found, false, false, false, true, false, 1), ROOT_PREPARED_ONLY);
    EXPECT_TRUE(found.Empty());
  }
  {
    TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
    problem->m_nRequiredHeuristics = SH_KEEPKINGONTHEEDGE;
    TMoveList found;
    EXPECT_EQ(SolveProblemRoot(b, 7, &found, false, false, false, false, false, 1), ROOT_MISSING_HEURISTIC);
    EXPECT_TRUE(found.Empty());
  }
}

// Deep, with several moves that leave Black a single answer, the root asks
// once for as many threads; a second solve of the problem is not asked again
// (stopped here at its first move).
TEST(SolveProblemRoot, AsksOnceForAThreadPerStrongMove) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 15);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  TMoveList found;
  const std::int8_t r = SolveProblemRoot(b, 15, &found, false, true, false, false, false, 1);
  EXPECT_LE(r, -2);
  EXPECT_TRUE(found.Empty());
  EXPECT_EQ(problem->m_bThreadSuggestionMade, 1);
  problem->StopAll();
  b->m_usPliesLeft = b->m_usRootPlies;
  EXPECT_GE(SolveProblemRoot(b, 15, &found, false, true, false, false, false, 1), 0);
}

// The loop's moves-log twin gives the same keys.
TEST(SolveProblemRoot, TheMovesLogTwinFindsTheSameKeys) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 3);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  const TRootRun run = SolveAll(b, 3, false, false);
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  TMoveList found;
  EXPECT_EQ(FindMateRoot(b, 3, &found, false, false), ROOT_KEY_FOUND);
  EXPECT_EQ(Texts(found), run.keys);
  EXPECT_EQ(run.keys, refcheck::ReferenceKeys(b, 3));
}

TEST(RemoveKnownSolutionsFromList, KeepsTheOrderOfTheRest) {
  TMove moves[5] = {movetest::ParseMove("a2a3"), movetest::ParseMove("b2b3"), movetest::ParseMove("c7c8q"),
                    movetest::ParseMove("c7c8n"), movetest::ParseMove("d2d4")};
  TMoveList solutions;
  solutions.Add(movetest::ParseMove("b2b3"));
  solutions.Add(movetest::ParseMove("c7c8q"));
  TChessboard board;
  const std::uint8_t n = RemoveKnownSolutionsFromList(&board, 5, moves, &solutions);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(movetest::MoveText(moves[0]), "a2a3");
  EXPECT_EQ(movetest::MoveText(moves[1]), "c7c8n");
  EXPECT_EQ(movetest::MoveText(moves[2]), "d2d4");
  EXPECT_EQ(RemoveKnownSolutionsFromList(&board, n, moves, nullptr), n);
}

// A move leaves the list only when make-move refuses it (as the root's
// passes would), and never a key; the moves proven at once are keys.
TEST(PrepareRootMoves, DropsNoKeyAndProvesOnlyKeys) {
  matepos::TMatePositionSource source(7104, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  const int count = 60 / refcheck::kScale;
  int dropped = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* b = source.Next(root, 7);
    const std::string where = matepos::Describe(b);
    TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
    TMove legal[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, legal);
    TMove list[materef::kMoveRoom];
    std::copy(legal, legal + n, list);
    int resolved = -1;
    const int kept = PrepareRootMoves(b, n, list, resolved);
    ASSERT_GE(resolved, 0) << where;
    std::vector<std::string> keys;
    bool keysKnown = false;
    auto isKey = [&](TMove m) {
      if (!keysKnown) keys = refcheck::ReferenceKeys(b, 7);
      keysKnown = true;
      return std::find(keys.begin(), keys.end(), movetest::MoveText(m)) != keys.end();
    };
    for (int k = 0; k < n; ++k) {
      if (std::any_of(list, list + kept, [&](const TMove& m) { return MovesEqual(m, legal[k]); })) continue;
      ++dropped;
      TChessboard* child = ChildSlotOf(b);
      *child = *b;
      child->m_pParent = b;
      TMove move = legal[k];
      EXPECT_EQ(MakeWhiteMove(child, move), MAKE_MOVE_REFUSED) << movetest::MoveText(legal[k]) << " " << where;
      EXPECT_FALSE(isKey(legal[k])) << movetest::MoveText(legal[k]) << " " << where;
    }
    for (int k = 0; k < resolved; ++k) EXPECT_TRUE(isKey(list[k])) << movetest::MoveText(list[k]) << " " << where;
    // Fewest answers first, behind the moves put in front.
    for (int k = 1; k < kept; ++k) {
      if ((list[k - 1].m_ucPromotion | list[k].m_ucPromotion) & ROOT_MARK_TWO_LINE_MEN) continue;
      EXPECT_LE(list[k - 1].m_ucExtra, list[k].m_ucExtra) << where;
    }
  }
  // The whole sample holds moves that cannot lead to a mate (a knight left
  // alone); the quarter taken under the sanitizers may hold none.
  if (refcheck::kScale == 1) {
    EXPECT_GT(dropped, 0);
  }
}

TEST(PrepareRootMoves, ABareKingAgainstBishopsOfOneColourLeavesNothingToSearch) {
  TRootBoard root("k7/8/2K5/8/8/8/2B5/3B4 w", 7);  // c2 and d1: both light squares
  ASSERT_TRUE(root.IsSetUp());
  TMove list[materef::kMoveRoom];
  const int n = materef::LegalMoves(root.get(), list);
  int resolved = -1;
  EXPECT_EQ(PrepareRootMoves(root.get(), n, list, resolved), 0);
  EXPECT_EQ(resolved, 0);
}

// Few men under SH_SKIPWORSTWHITEMOVES: the list goes through the filter,
// and the root still keeps every legal move, since its later passes, the
// exact one too, search only the prepared list.
TEST(PrepareRootMoves, FewMenUnderHeuristicsKeepEveryLegalMove) {
  TRootBoard root("k7/8/2K5/8/3BB3/8/8/4N3 w", 13);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  problem->m_oHeuristicsWord = SH_SKIPWORSTWHITEMOVES;
  TMove legal[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, legal);
  ASSERT_GE(n, 30);
  TMove list[materef::kMoveRoom];
  std::copy(legal, legal + n, list);
  int resolved = -1;
  const int kept = PrepareRootMoves(b, n, list, resolved);
  for (int k = 0; k < n; ++k)
    EXPECT_TRUE(std::any_of(list, list + kept, [&](const TMove& m) { return MovesEqual(m, legal[k]); }))
        << movetest::MoveText(legal[k]);
}

// Deep and with few men the list goes through the candidate filter, which
// keeps every move here, fewest answers first.
TEST(PrepareRootMoves, FewMenDeepKeepsEveryMove) {
  TRootBoard root("k7/8/2K5/8/8/8/8/7R w", 13);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* b = root.get();
  UseSearchLayerHooks(b);
  TAttachedProblem problem(b, MODE_ALL_SOLUTIONS);
  TMove list[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, list);
  int resolved = -1;
  const int kept = PrepareRootMoves(b, n, list, resolved);
  EXPECT_EQ(kept, n);
  EXPECT_EQ(resolved, 0);
  for (int k = 1; k < kept; ++k) EXPECT_LE(list[k - 1].m_ucExtra, list[k].m_ucExtra);
}

TEST(GetAnswerCountFromMap, FindsTheKeyOrThrows) {
  TAnswerCountMap map;
  map[3].push_back(movetest::ParseMove("a2a3"));
  map[-1].push_back(movetest::ParseMove("b2b3"));
  EXPECT_EQ(GetAnswerCountFromMap(movetest::ParseMove("a2a3"), map), 3);
  EXPECT_EQ(GetAnswerCountFromMap(movetest::ParseMove("b2b3"), map), -1);
  EXPECT_THROW(GetAnswerCountFromMap(movetest::ParseMove("c2c3"), map), const char*);
}

// The regenerated root list with the old one merged in: every old move is
// kept exactly once, in the new list's place when it has one, appended
// otherwise; a regenerated move the map does not hold is none of the
// root's and stays out; the fourth byte is the move's answer count.
TEST(MergeRegeneratedRootMoves, KeepsEveryOldMoveOnceWithItsAnswerCount) {
  TAnswerCountMap map;
  map[-1].push_back(movetest::ParseMove("h2h3"));
  map[0].push_back(movetest::ParseMove("a2a3"));
  map[2].push_back(movetest::ParseMove("e2e4"));
  map[2].push_back(movetest::ParseMove("d2d4"));
  map[7].push_back(movetest::ParseMove("g1f3"));
  map[300].push_back(movetest::ParseMove("b2b3"));
  struct TCase {
    const char* name;
    std::vector<std::string> regenerated;
    std::vector<std::string> old;
    std::vector<std::string> merged;
  };
  const TCase cases[] = {
      {"overlap", {"e2e4", "d2d4"}, {"d2d4", "g1f3", "e2e4"}, {"e2e4", "d2d4", "g1f3"}},
      {"disjoint", {"a2a3"}, {"b2b3", "g1f3"}, {"a2a3", "b2b3", "g1f3"}},
      {"duplicates", {"e2e4", "e2e4", "d2d4", "e2e4"}, {"d2d4", "e2e4", "d2d4"}, {"e2e4", "d2d4"}},
      {"a move the root lacks", {"c2c4", "e2e4"}, {"e2e4", "h2h3"}, {"e2e4", "h2h3"}},
      {"nothing regenerated", {}, {"g1f3", "a2a3", "b2b3"}, {"g1f3", "a2a3", "b2b3"}},
      {"nothing old", {"e2e4"}, {}, {"e2e4"}},
  };
  for (const TCase& c : cases) {
    std::vector<TMove> moves;
    for (const std::string& m : c.regenerated) moves.push_back(movetest::ParseMove(m.c_str()));
    std::vector<TMove> old;
    for (const std::string& m : c.old) old.push_back(movetest::ParseMove(m.c_str()));
    // The old list's own marks win over the regenerated entry's.
    for (TMove& m : old) m.m_ucPromotion |= ROOT_MARK_STRONG;
    moves.resize(moves.size() + old.size());
    const int n = MergeRegeneratedRootMoves(moves.data(), static_cast<int>(c.regenerated.size()), old.data(),
                                            static_cast<int>(old.size()), &map);
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) texts.push_back(movetest::MoveText(moves[i]));
    EXPECT_EQ(texts, c.merged) << c.name;
    for (int i = 0; i < n; ++i) {
      const int key = GetAnswerCountFromMap(moves[i], map);
      EXPECT_EQ(moves[i].m_ucExtra, std::clamp(key, 0, 255)) << c.name << " " << texts[i];
      const bool isOld = std::any_of(old.begin(), old.end(), [&](const TMove& m) { return MovesEqual(m, moves[i]); });
      EXPECT_EQ((moves[i].m_ucPromotion & ROOT_MARK_STRONG) != 0, isOld) << c.name << " " << texts[i];
    }
  }
  // Without a map nothing is left out and the fourth bytes stay.
  std::vector<TMove> moves{movetest::ParseMove("c2c4"), movetest::ParseMove("e2e4"), {}};
  moves[0].m_ucExtra = 9;
  const TMove old[] = {movetest::ParseMove("e2e4"), movetest::ParseMove("f2f4")};
  ASSERT_EQ(MergeRegeneratedRootMoves(moves.data(), 2, old, 1, nullptr), 2);
  EXPECT_EQ(movetest::MoveText(moves[0]), "c2c4");
  EXPECT_EQ(moves[0].m_ucExtra, 9);
  moves.push_back({});
  ASSERT_EQ(MergeRegeneratedRootMoves(moves.data(), 2, old, 2, nullptr), 3);
  EXPECT_EQ(movetest::MoveText(moves[2]), "f2f4");
}

}  // namespace
