/*
 * Checks the White candidate generators against each other and against a brute-force legal move
 * set, on random positions instead of fixed expected lists. One board is refilled for each
 * position, then its plies, hooks and context settings are written before the generators run. The
 * full and root generators get level and series from their call or instantiation, while the
 * first-hit generator reads both from the board's context, so the loop keeps the two sources in
 * step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "brute_force_moves.h"
#include "candidate_test_support.h"
#include "candidates/candidate_generation.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "random_positions.h"

namespace {

using matehooks::TScopedHooks;
using movetest::MoveText;
using movetest::TRootBoard;

using TRootGenerator = std::uint8_t (*)(TChessboard*, TMove*, const TMove*, bool);

// Turns a runtime level into a template instantiation: entry i of the array is the root generator
// compiled for level i.
template <bool VerifyHeuristics, std::size_t... Levels>
constexpr std::array<TRootGenerator, sizeof...(Levels)> RootTable(std::index_sequence<Levels...>) {
  // Level 0 is instantiated as plain in both tables, so kRootVerify[0] and kRootPlain[0] are the
  // same function.
  return {&GenerateRootWhiteCandidates < static_cast<int>(Levels), VerifyHeuristics && Levels != 0 > ...};
}
constexpr auto kRootPlain = RootTable<false>(std::make_index_sequence<CANDIDATE_LEVELS>());
constexpr auto kRootVerify = RootTable<true>(std::make_index_sequence<CANDIDATE_LEVELS>());

// Order and duplicates are lost here, so comparing these sets tests membership only.
std::set<std::string> AsSet(const TMove* list, int n) {
  std::set<std::string> set;
  for (int i = 0; i < n; ++i) set.insert(MoveText(list[i]));
  return set;
}

// A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
void ExpectLegal(const TMove* list, int n, const std::set<std::string>& legal, const std::string& where) {
  for (int i = 0; i < n; ++i) ASSERT_TRUE(legal.count(MoveText(list[i]))) << MoveText(list[i]) << " " << where;
}

// Random positions (White to move), the solvers' answers a deterministic
// coin per position: whatever the threat tests answer, every candidate of
// every level, series and family is a legal move; the first-hit series is
// empty exactly when the level's list is; the root list holds the level's.
TEST(CandidateGeneration, LegalCandidatesAndFirstHitOnRandomPositions) {
  TRandomPositions positions(0x7e55a11e);
  TRootBoard board;
  int nonEmpty = 0, empty = 0;
  for (int i = 0; i < 400; ++i) {
    TRandomPositionOptions options;
    options.maxMen = i % 3 == 0 ? 6 : 12;
    const std::string fen = positions.Next(*board.get(), true, options);
    board->m_usPliesLeft = static_cast<std::uint16_t>(i % 2 == 0 ? 7 : 9);
    // When i % 4 is 1, i is odd and 9 plies are left, so the node lies 14 plies below a root of
    // 23; otherwise it counts as the root itself.
    board->m_usRootPlies = static_cast<std::uint16_t>(i % 4 == 1 ? 23 : board->m_usPliesLeft);
    std::set<std::string> legal;
    for (const std::string& m : brute::LegalMoveTexts(*board.get(), true)) legal.insert(m);
    TScopedHooks hooks(board.get(), matehooks::CoinHooks());
    TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
    for (const bool verify : {false, true}) {
      // Must match the template argument chosen below, or the full and first-hit lists would come
      // from different series and their emptiness could differ.
      WritableForcedMateSettings(state).m_cForcedMateWithOtherHeuristics = verify ? 1 : 0;
      WritableForcedMateSettings(state).m_bForcedMateKingZoneCaptures = i % 2 == 1;
      for (int level = 0; level <= 13; ++level) {
        for (const bool repetition : {false, true}) {
          if (repetition && level != 1 && level != 2) continue;
          const std::string where = fen + " level " + std::to_string(level) + (verify ? " verify" : " plain") +
                                    (repetition ? " repetition" : "");
          TMove full[MAX_MOVES], first[MAX_MOVES];
          const int n = verify ? GenerateWhiteCandidatesForLevel<true>(board.get(), static_cast<std::uint8_t>(level),
                                                                       full, repetition)
                               : GenerateWhiteCandidatesForLevel<false>(board.get(), static_cast<std::uint8_t>(level),
                                                                        full, repetition);
          ExpectLegal(full, n, legal, where);
          WritableForcedMateSettings(state).m_cForcedMateLevel = static_cast<std::int8_t>(level);
          const int f = GenerateFirstWhiteCandidatesForLevel(board.get(), first, repetition);
          ExpectLegal(first, f, legal, where);
          ASSERT_EQ(n == 0, f == 0) << where;
          (n == 0 ? empty : nonEmpty) += 1;
          if (level > HIGHEST_FOLDED_LEVEL) {
            ASSERT_EQ(n, 0) << where;
          }
          // The root tables have CANDIDATE_LEVELS entries, so a higher level would index past
          // their end.
          if (level >= CANDIDATE_LEVELS) continue;
          // The root list of the same level and series, with a root move
          // that is legal, or a move from nowhere.
          TMove rootList[MAX_MOVES];
          // For i = 10 the made-up move runs from square 10 to 70 % 64 = 6.
          const TMove rootMove = legal.empty() || i % 5 == 0 ? MakeMove(i % 64, (i * 7) % 64)
                                                             : movetest::ParseMove(legal.begin()->c_str());
          const int r = (verify ? kRootVerify : kRootPlain)[static_cast<std::size_t>(level)](board.get(), rootList,
                                                                                             &rootMove, repetition);
          ExpectLegal(rootList, r, legal, where + " root");
          const std::set<std::string> rootSet = AsSet(rootList, r);
          // Only inclusion is required, as the root list may hold further moves.
          for (const std::string& m : AsSet(full, n)) ASSERT_TRUE(rootSet.count(m)) << m << " " << where;
        }
      }
    }
  }
  // Each position adds 32 counts (two series, 14 levels plus two repetition runs), 12800 in all;
  // these floors stop the test passing on nearly all empty or all filled lists.
  EXPECT_GT(nonEmpty, 1000);
  EXPECT_GT(empty, 200);
}

}  // namespace
