// Board tests of the heuristic path's Black pawn race rules, its pawn lists
// and its small material search, on positions whose answer chess tells.

#include <gtest/gtest.h>

#include <initializer_list>

#include "heuristics/filter/heuristic_pawn_predicates.h"
#include "heuristics/filter/heuristic_pawn_race_predicates.h"
#include "heuristics/filter/king_pawn_routes.h"
#include "heuristics/filter/white_material_within_plies.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

TShortSquareList ListOf(std::initializer_list<const char*> squares) {
  TShortSquareList list;
  list.Clear();
  for (const char* s : squares) list.Add(static_cast<std::uint8_t>(Sq(s)));
  return list;
}

TEST(WhiteMaterialWithinPlies, WinsCountedAgainstBlacksBestAnswer) {
  const struct {
    const char* what;
    const char* fen;
    int plies, threshold, expected;
  } cases[] = {
      // A queen promotion is worth eight: the queen less the pawn.
      {"promotion reaches eight", "7k/P7/8/8/8/8/8/K7 w", 1, 8, 1},
      {"promotion short of nine", "7k/P7/8/8/8/8/8/K7 w", 1, 9, 0},
      // The a2 rook hangs; with the b3 pawn guarding it Black takes back.
      {"hanging rook", "4k3/8/8/8/8/8/r7/R3K3 w", 1, 5, 1},
      {"guarded rook", "4k3/8/8/8/8/1p6/r7/R3K3 w", 1, 5, 0},
      // The knight's check on c7 forks king and rook: three plies win the
      // rook whatever Black answers, one does not (the a2 pawn keeps
      // White's mating material).
      {"knight fork", "r3k3/8/8/1N6/8/8/P7/4K3 w", 3, 5, 1},
      {"knight fork, one ply", "r3k3/8/8/1N6/8/8/P7/4K3 w", 1, 5, 0},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, c.plies + 4);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    UseSearchLayerHooks(b.get());
    UseHeuristicsLayerHooks(b.get());
    EXPECT_EQ(CanWhiteWinMaterialWithinPlies(b.get(), c.plies, c.threshold, 0, nullptr), c.expected) << c.what;
  }
  // With a list, every first move of a win: only Rxa2 takes the rook.
  TRootBoard b("4k3/8/8/8/8/8/r7/R3K3 w", 5);
  UseSearchLayerHooks(b.get());
  UseHeuristicsLayerHooks(b.get());
  TMove list[MAX_MOVES];
  ASSERT_EQ(CanWhiteWinMaterialWithinPlies(b.get(), 1, 5, 0, list), 1);
  EXPECT_EQ(list[0].m_ucFrom, Sq("a1"));
  EXPECT_EQ(list[0].m_ucTo, Sq("a2"));
}

TEST(BlackPawnRacePredicates, TheBlackKingsReachAndThePawnsStep) {
  const struct {
    const char* what;
    const char* fen;
    const char* square;
    bool expected;
  } reach[] = {
      {"next to it", "8/8/8/8/8/4k3/8/K7 b", "e2", true},
      {"two away, the seventh rank free", "4k3/8/8/8/8/8/8/K7 b", "e6", true},
      // The rook on g7 takes d7, e7 and f7.
      {"two away, the seventh rank held", "4k3/6R1/8/8/8/8/8/K7 b", "e6", false},
      {"three away", "4k3/8/8/8/8/8/8/K7 b", "e5", false},
  };
  for (const auto& c : reach) {
    TRootBoard b(c.fen, 6);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(CanBlackKingReachSquareInTwo(b.get(), Sq(c.square)), c.expected) << c.what;
  }
  const struct {
    const char* what;
    const char* fen;
    bool expected;
  } steps[] = {
      {"free push", "4k3/8/p7/8/8/8/8/K7 b", true},
      {"push into the rook's file", "4k3/8/p7/8/8/8/8/R3K3 b", false},
      // The b6 pawn, blocked by its own knight, guards a5.
      {"push guarded by the b-pawn", "4k3/8/pp6/1n6/8/8/8/R3K3 b", true},
      {"capture of a White man", "4k3/8/8/8/8/p7/1N6/R3K3 b", true},
  };
  for (const auto& c : steps) {
    TRootBoard b(c.fen, 6);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(CanBlackPawnStepSafely(b.get()), c.expected) << c.what;
  }
}

TEST(BlackPawnRacePredicates, TheBlackKingsDistanceToItsPawns) {
  const struct {
    const char* what;
    const char* fen;
    std::initializer_list<const char*> pawns;
    int expected;
  } cases[] = {
      {"no pawn listed", "7k/8/8/8/8/8/p7/K6N w", {}, 1},
      {"two White figures", "7k/8/8/8/8/8/p7/K5NN w", {"a2"}, 0},
      {"a far pawn", "7k/8/8/8/8/8/p7/2K4N w", {"a2"}, 255},
      {"a near pawn", "7k/6p1/8/8/8/8/8/K6N w", {"g7"}, 0},
  };
  for (const auto& c : cases) {
    TRootBoard b(c.fen, 7);
    ASSERT_TRUE(b.IsSetUp()) << c.what;
    EXPECT_EQ(JudgeBlackKingDistanceToPawns(b.get(), ListOf(c.pawns)), c.expected) << c.what;
  }
}

TEST(BlackPawnRacePredicates, ThePawnListsOfTheRace) {
  // The rook on the first rank between the b2 and f2 pawns shuttles on d1;
  // pawns three files apart give no shuttle file.
  {
    TRootBoard b("7k/8/8/8/8/8/1p3p2/R3K3 w", 7);
    EXPECT_EQ(FindRookShuttleFile(b.get(), ListOf({"b2", "f2"})), 3);
    EXPECT_EQ(FindRookShuttleFile(b.get(), ListOf({"b2"})), 0);
  }
  {
    TRootBoard b("7k/8/8/8/8/8/1p2p3/R3K3 w", 7);
    EXPECT_EQ(FindRookShuttleFile(b.get(), ListOf({"b2", "e2"})), 0);
  }
  // Passed Black pawns: the listed g5 pawn, and the a4 pawn that no White
  // pawn meets below; the d5 pawn faces the d3 pawn.
  {
    TRootBoard b("7k/8/8/3p2p1/p7/3P4/8/K7 w", 7);
    TShortSquareList passed;
    passed.Clear();
    const TShortSquareList listed = ListOf({"g5"});
    CollectBlackPassedPawns(b.get(), &listed, &passed);
    ASSERT_EQ(passed.m_ucCount, 2);
    EXPECT_EQ(passed.m_ucSquares[0], Sq("g5"));
    EXPECT_EQ(passed.m_ucSquares[1], Sq("a4"));
  }
  // Loose Black pawns: the b5 pawn's way down is free, the e5 pawn meets
  // the e4 pawn, the g6 pawn is guarded by h7.
  {
    TRootBoard b("k7/7p/6p1/1p2p3/4P3/8/8/7K w", 7);
    TShortSquareList first, second;
    first.Clear();
    second.Clear();
    SplitLooseBlackPawns(b.get(), &first, &second);
    EXPECT_TRUE(first.Contains(static_cast<std::uint8_t>(Sq("e5"))));
    EXPECT_TRUE(second.Contains(static_cast<std::uint8_t>(Sq("b5"))));
    EXPECT_FALSE(first.Contains(static_cast<std::uint8_t>(Sq("g6"))) ||
                 second.Contains(static_cast<std::uint8_t>(Sq("g6"))));
  }
}

}  // namespace
