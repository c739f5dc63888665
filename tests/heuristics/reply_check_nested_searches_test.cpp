// The nested short searches of the per-reply checks against the minimax
// reference: every mate they claim is one, and the mates they must find
// (every mate in two for the searches that try every first move) are found.

#include <gtest/gtest.h>

#include <cstring>

#include "heuristics/reply_checks/battery_and_retreat.h"
#include "heuristics/reply_checks/cached_mate_in_two.h"
#include "heuristics/reply_checks/five_ply_searches.h"
#include "heuristics/reply_checks/forcing_move_mate.h"
#include "heuristics/reply_checks/nine_ply_searches.h"
#include "heuristics/reply_checks/tolerant_mate_probes.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "search/mate_in_one.h"
#include "search/search_layer_hooks.h"
#include "search/short_mate_probes.h"

namespace {

using namespace reply_checks;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kScale = 4;
#else
constexpr int kScale = 1;
#endif

using materef::Capped;

struct TSearchRow {
  const char* name;
  bool (*search)(TChessboard*);
  int bound;            // the plies its mates lie within
  bool findsMateInTwo;  // every first move is tried: each mate in two is found
};

bool Five(TChessboard* b) { return FindShortMateUpTo5Plies(b) != 0; }
bool FiveByChecks(TChessboard* b) { return FindShortMateUpTo5PliesByChecks(b) != 0; }
bool Nine(TChessboard* b) { return FindShortMateUpTo9Plies(b) != 0; }
bool NineWithoutProbe(TChessboard* b) { return ShortMateProbeWithCheckEvasions(b) != 0; }
bool CheckWithOneReply(TChessboard* b) { return IsWhiteMateInTwoByCheckWithOneReply(b) != 0; }
bool ProbeCheck(TChessboard* b) { return ProbeCheckMateInTwoToleratingEscapes(b) == PROBE_MATE; }
bool ProbeTwo(TChessboard* b) { return ProbeMateInTwoToleratingEscapes(b) == PROBE_MATE; }
bool ProbeThree(TChessboard* b) { return ProbeMateInThreeToleratingEscapes(b) == PROBE_MATE; }

TEST(NestedShortSearches, EveryMateClaimedIsAMateAndMatesInTwoAreFound) {
  const TSearchRow rows[] = {
      {"five plies", Five, 5, true},
      {"five plies by checks", FiveByChecks, 5, true},
      {"nine plies", Nine, 9, true},
      {"nine plies without the probe", NineWithoutProbe, 9, true},
      {"forcing move", IsWhiteMateInTwoByForcingMove, 3, false},
      {"cached mate in two", IsWhiteMateInTwoCached, 3, false},
      {"check with one reply", CheckWithOneReply, 3, false},
      {"check probe", ProbeCheck, 3, false},
      {"two-move probe", ProbeTwo, 3, true},
      {"three-move probe", ProbeThree, 5, true},
  };
  matepos::TMatePositionSource source(20240, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed[std::size(rows)] = {};
  for (int i = 0; i < 300 / kScale; ++i) {
    TChessboard* b = source.Next(root, i % 2 == 0 ? 3 : 5);
    const bool mateInTwo = materef::WhiteMatesWithin(b, 3);
    for (std::size_t k = 0; k < std::size(rows); ++k) {
      const TSearchRow& row = rows[k];
      const TChessboard before = *b;
      const bool answer = row.search(b);
      ASSERT_EQ(std::memcmp(&before, b, sizeof before), 0) << row.name << ": " << matepos::Describe(b);
      if (answer) {
        ++claimed[k];
        ASSERT_TRUE(materef::WhiteMatesWithin(b, Capped(b, row.bound))) << row.name << ": " << matepos::Describe(b);
      } else if (row.findsMateInTwo) {
        ASSERT_FALSE(mateInTwo) << row.name << " missed a mate in two: " << matepos::Describe(b);
      }
    }
  }
  for (std::size_t k = 0; k < std::size(rows); ++k) EXPECT_GT(claimed[k], 0) << rows[k].name;
}

// The forcing-move test finds every mate in one, the cached probe every
// mate in two whose first move checks.
TEST(NestedShortSearches, ForcingMovesAndChecksAreFound) {
  matepos::TMatePositionSource source(777, matepos::kLightMaterial);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < 300 / kScale; ++i) {
    TChessboard* b = source.Next(root, 3);
    if (IsWhiteMateInOne(b)) {
      ASSERT_TRUE(IsWhiteMateInTwoByForcingMove(b)) << matepos::Describe(b);
    }
    if (IsWhiteMateInTwoByCheck(b)) {
      ASSERT_TRUE(IsWhiteMateInTwoCached(b)) << matepos::Describe(b);
    }
  }
}

// Every Black king step but one walks into check here, and make-move
// refuses those: a refused reply is no reply, so each mate stands.
TEST(NestedShortSearches, RefusedRepliesAreSkipped) {
  for (int plies : {3, 5}) {
    movetest::TRootBoard board("7k/8/6K1/8/8/8/8/1R6 w", plies);
    ASSERT_TRUE(board.IsSetUp());
    UseSearchLayerHooks(board.get());
    EXPECT_EQ(FindShortMateUpTo5Plies(board.get()), 1) << plies;
    EXPECT_EQ(FindShortMateUpTo5PliesByChecks(board.get()), 1) << plies;
    EXPECT_EQ(FindShortMateUpTo9Plies(board.get()), 1) << plies;
  }
}

TEST(BatteryOrPin, Rows) {
  struct TRow {
    const char* fen;
    const char* square;
    bool expected;
    const char* what;
  };
  const TRow rows[] = {
      {"4k3/8/8/8/4N3/8/8/4R1K1 w", "e1", true, "a knight between rook and king"},
      {"4k3/8/8/8/8/8/8/4R1K1 w", "e1", false, "a direct check"},
      {"4k3/8/8/4b3/8/8/8/4R1K1 w", "e1", true, "a Black bishop cannot move along the file"},
      {"4k3/8/8/4r3/8/8/8/4R1K1 w", "e1", false, "a Black rook can"},
      {"8/8/8/8/8/8/8/k1n1B1K1 w", "e1", false, "a bishop on the king's rank"},
      {"4k3/8/4N3/8/4N3/8/8/4R1K1 w", "e1", false, "two men between"},
  };
  for (const TRow& row : rows) {
    movetest::TRootBoard board(row.fen, 5);
    ASSERT_TRUE(board.IsSetUp()) << row.what;
    EXPECT_EQ(IsBatteryOrPinAgainstBlackKing(board.get(), movetest::Sq(row.square)), row.expected) << row.what;
  }
}

// A check after which Black can only take its move back counts.
TEST(CheckAllowingOnlyRetreat, TakingTheMoveBackIsTheOnlyAnswer) {
  // Black's rook went a8-a7; Rb8+ leaves only Ra7-a8, taking it back.
  movetest::TRootBoard root("r6k/7P/6K1/8/8/8/8/1R6 w", 7);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TChessboard* b = movetest::PlayLine(root.get(), {"b1b2", "a8a7"});
  ASSERT_NE(b, nullptr);
  TMove found{};
  EXPECT_EQ(FindCheckAllowingOnlyRetreat(b, &found), 1);
  EXPECT_EQ(movetest::MoveText(found), "b2b8");
}

}  // namespace
