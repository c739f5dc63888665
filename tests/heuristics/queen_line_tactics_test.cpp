// The queen and line tactics of the per-reply checks and the sweeping-rook
// candidates, on small positions whose answers the chess shows, and the
// board left as it was found.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/queen_line_tactics.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

// Each row holds a single White queen, so the any-queen search and the one-queen search must name
// the same square. The knight on c6 decides the first two rows: with it e7 is guarded and the
// knight there is lost, without it the king simply retakes.
TEST(QueenLineTactics, BlackManWonByTheQueen) {
  struct {
    const char* fen;
    const char* won;  // null: none
    const char* why;
  } const cases[] = {{"4k3/4n3/2N5/8/8/8/8/K3Q3 w", "e7", "Qxe7 and the knight c6 keeps the king off"},
                     {"4k3/4n3/8/8/8/8/8/K3Q3 w", nullptr, "Kxe7 takes back"},
                     {"4k3/4P3/8/8/8/8/8/K3Q3 w", nullptr, "the first man on the file is White"},
                     {"4k3/8/8/4r3/8/8/4Q3/4K3 w", "e5", "the pinned queen takes along its pin line"},
                     {"r3k3/4n3/2N5/8/8/8/8/K3Q3 w", nullptr, "White is in check"}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    const int expected = c.won != nullptr ? Sq(c.won) : NO_SQUARE;
    EXPECT_EQ(FindBlackManWonByAnyQueen(root.get()), expected) << c.why << ": " << c.fen;
    // The one-queen search is asked only while the White move lists are valid; the any-queen
    // search is asked without that condition.
    if (root->m_bWhiteListsValid) {
      EXPECT_EQ(FindBlackManWonByQueen(root.get()), expected) << c.why << ": " << c.fen;
    }
  }
  // Of two queens only the one on h4 reaches e7.
  TRootBoard two("4k3/4n3/2N5/8/7Q/8/8/K2Q4 w", 9);
  ASSERT_TRUE(two.IsSetUp());
  UseSearchLayerHooks(two.get());
  // The diagonal h4-g5-f6-e7 is empty, while the queen on d1 shares no line with e7. An answer
  // drawn from the d1 queen alone would be NO_SQUARE.
  EXPECT_EQ(FindBlackManWonByAnyQueen(two.get()), Sq("e7"));
}

// The asked square is empty in each row, so the verdict turns on what stands before it: exactly
// one White man with a White line piece behind it gives yes.
TEST(QueenLineTactics, OpeningALineToASquare) {
  struct {
    const char* fen;
    const char* square;
    bool expected;
    const char* why;
  } const cases[] = {{"k7/8/8/8/8/8/8/R1N4K w", "f1", true, "the knight c1 steps off the rook's rank"},
                     {"k7/8/8/8/8/8/8/R1NB3K w", "f1", false, "two men between rook and square"},
                     {"k7/8/8/8/8/8/8/R1n4K w", "f1", false, "the man between is Black"},
                     {"k7/8/8/8/8/2N5/8/B6K w", "e5", true, "the knight c3 uncovers the bishop's diagonal"},
                     {"k7/8/8/8/8/8/8/N6K w", "f1", false, "no line piece behind the knight"}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, 9);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(CanWhiteOpenLineToSquare(root.get(), Sq(c.square)), c.expected) << c.why << ": " << c.fen;
  }
}

TEST(QueenLineTactics, QueenPromotedInWhitesLastThreeMoves) {
  TRootBoard root("7k/1P6/8/8/8/8/8/K7 w", 15);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TChessboard* b = movetest::PlayLine(root.get(), {"b7b8q", "h8h7"});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(WasQueenPromotedRecently(b)) << "the parent's move promoted";
  // The queen leaves b8 here, so the answer has to come from the moves played and not from a queen
  // on the promotion square. Counting back from this node, White played Ka2, Qc8 and then b8=Q,
  // which is the third and last move that still counts.
  b = movetest::PlayLine(b, {"b8c8", "h7h6", "a1a2", "h6h5"});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(WasQueenPromotedRecently(b)) << "White's third move back";
  TChessboard* later = movetest::PlayLine(b, {"a2a3", "h5h4"});
  ASSERT_NE(later, nullptr);
  EXPECT_FALSE(WasQueenPromotedRecently(later)) << "four White moves back";
  // The same node that has just answered yes must now answer no, so the flag alone makes the
  // difference.
  HeuristicParameters(StateOf(b)).m_ReplyChecks.m_bPromotionForcedAtStart = true;
  EXPECT_FALSE(WasQueenPromotedRecently(b)) << "the choice ruled the test out";
  // The flag lives in state shared along the line. Left set, it would make the rook case below
  // answer no whatever piece was promoted.
  HeuristicParameters(StateOf(b)).m_ReplyChecks.m_bPromotionForcedAtStart = false;
  TChessboard* rook = movetest::PlayLine(root.get(), {"b7b8r", "h8h7"});
  ASSERT_NE(rook, nullptr);
  EXPECT_FALSE(WasQueenPromotedRecently(rook)) << "no queen";
}

// The first two rows share one position, in which Ra8 mates. Only the plies left differ, so the no
// in the second comes from the depth limit and not from the board.
TEST(QueenLineTactics, ForcingMoveAgainstASingleDefence) {
  struct {
    const char* fen;
    int plies;
    bool expected;
    const char* why;
  } const cases[] = {{"7k/8/6K1/8/8/8/8/R7 w", 3, true, "Ra8 mates: no defence"},
                     {"7k/8/6K1/8/8/8/8/R7 w", 1, false, "one ply left"},
                     {"6k1/8/8/8/8/8/8/K6R w", 5, false, "Rh8 is taken, the other checks leave room"}};
  for (const auto& c : cases) {
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.fen;
    UseSearchLayerHooks(root.get());
    EXPECT_EQ(HasWhiteForcingMoveAgainstSingleDefence(root.get()), c.expected) << c.why << ": " << c.fen;
  }
}

// A yes means a check whose every reply but one is mated at once, the one
// then lost within the cap: White mates within the cap by the rules alone.
TEST(QueenLineTactics, AForcingMoveIsAReferenceMate) {
  matepos::TMatePositionSource source(5203, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int forcing = 0;
  for (int i = 0; i < 150; ++i) {
    // Gives 3, 5 and 7 plies in turn, odd so that White has both the first and the last move.
    const int plies = 3 + 2 * (i % 3);
    TChessboard* b = source.Next(root, plies);
    // The claim runs one way only: a no does not mean that there is no mate, so such positions are
    // skipped.
    if (!HasWhiteForcingMoveAgainstSingleDefence(b)) continue;
    ++forcing;
    EXPECT_TRUE(materef::WhiteMatesWithin(b, plies)) << matepos::Describe(b) << " #" << plies;
  }
  // Without at least one yes the loop would pass having compared nothing.
  EXPECT_GT(forcing, 0);
}

TEST(QueenLineTactics, SweepingRookCandidates) {
  TRootBoard root("6k1/8/8/8/8/8/8/K6R w", 7);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TMove moves[MAX_MOVES];
  const int n = CollectSweepingRookCandidates(root.get(), moves);
  const auto has = [&](const char* text) {
    const TMove m = movetest::ParseMove(text);
    // Only the from and to squares are compared, so whatever else a candidate carries, such as its
    // score byte, cannot hide a match. Entries from n on are not filled and must not be read.
    return std::any_of(moves, moves + n,
                       [&](const TMove& x) { return x.m_ucFrom == m.m_ucFrom && x.m_ucTo == m.m_ucTo; });
  };
  EXPECT_TRUE(has("h1h8")) << "a check";
  EXPECT_TRUE(has("h1g1")) << "a check along the g-file";
  EXPECT_FALSE(has("a1b2")) << "a quiet king move that leaves Black room";
}

TEST(QueenLineTactics, RoutinesLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(4174);
  TRandomPositionOptions options;
  options.minMen = 2;
  options.maxMen = 10;
  for (int i = 0; i < 80; ++i) {
    TRootBoard root;
    const std::string fen = positions.Next(*root.get(), true, options);
    root->m_usPliesLeft = static_cast<std::uint16_t>(3 + 2 * (i % 3));
    UseSearchLayerHooks(root.get());
    // The copy is taken after the plies and hooks are set, so that this setup does not count as a
    // change. Results are ignored below; only traces left in the board object matter, and state
    // held outside it is not compared.
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    FindBlackManWonByAnyQueen(root.get());
    // This search needs valid White lists and a queen on the board, which random positions do not
    // guarantee.
    if (root->m_bWhiteListsValid && root->m_ucFigureCounts[FC_WHITE_QUEENS] > 0) FindBlackManWonByQueen(root.get());
    // Over 80 rounds this asks about all 64 squares, the first 16 twice, whether empty or
    // occupied.
    CanWhiteOpenLineToSquare(root.get(), i % 64);
    WasQueenPromotedRecently(root.get());
    HasWhiteForcingMoveAgainstSingleDefence(root.get());
    TMove moves[MAX_MOVES];
    CollectSweepingRookCandidates(root.get(), moves);
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
