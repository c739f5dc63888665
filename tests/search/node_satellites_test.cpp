// The satellites of the White node: the king-on-edge retry and its test,
// and the extra-bishop sweep of one-colour play, whose answer is a chess
// fact the reference checks square by square.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "search/find_mate.h"
#include "search/node_satellites.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

struct TEdgeCase {
  const char* name;
  const char* fen;  // Black to move
  const char* blackMove;
  bool fallback;
  std::uint8_t mode;  // one-colour mode
  std::uint32_t sh;
  bool expected;
};

// Black's king steps into a1 out of the knights' check; Nc3 covers a2 and
// b1, Nd3 covers b2.
TEST(ShouldTryKingOnEdgeFirstWhite, AsksForAKingJustBoxedOnTheEdge) {
  const TEdgeCase cases[] = {
      {"boxed in the corner, a lone black bishop", "8/8/8/8/7K/2NN4/1k6/7b b", "b2a1", true, 0, 0, true},
      {"without the fallback switch", "8/8/8/8/7K/2NN4/1k6/7b b", "b2a1", false, 0, 0, false},
      {"a White rook on the board", "8/8/8/4R3/7K/2NN4/1k6/7b b", "b2a1", true, 0, 0, false},
      {"a king move along the edge", "8/8/8/8/7K/2NN4/8/1k5b b", "b1a1", true, 0, 0, false},
      {"a flight square left", "8/8/8/8/7K/3N4/1k6/7b b", "b2a1", true, 0, 0, false},
      {"bishops of one colour", "6B1/8/8/8/7K/2NN4/1k6/7b b", "b2a1", true, 0, 0, false},
      {"bishops of both colours", "5B2/8/8/8/7K/2NN4/1k6/7b b", "b2a1", true, 0, 0, true},
      {"no black minor, one-colour play off", "8/8/8/8/7K/2NN4/1k6/8 b", "b2a1", true, 0, SH_ONECOLORPLAYPOSSIBLE,
       false},
      {"no black minor, one-colour play without its bit", "8/8/8/8/7K/2NN4/1k6/8 b", "b2a1", true, 1, 0, false},
      {"no black minor in one-colour play", "8/8/8/8/7K/2NN4/1k6/8 b", "b2a1", true, 2, SH_ONECOLORPLAYPOSSIBLE, true},
  };
  for (const TEdgeCase& c : cases) {
    TRootBoard root(c.fen, 18);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    WritableHeuristicSettings(StateOf(root.get())).m_bHeuristicsFallback = c.fallback;
    root->m_uiSpecialHeuristics = c.sh;
    root->m_ucPlayFlags = static_cast<std::uint8_t>((root->m_ucPlayFlags & ~PF_SPECIAL_RULES) | c.mode);
    TChessboard* b = movetest::PlayByHand(root.get(), c.blackMove);
    EXPECT_EQ(ShouldTryKingOnEdgeFirstWhite(b), c.expected) << c.name;
  }
}

TEST(IsKingOnEdgeGateOpen, OpensDeepNearTheRootWithHeuristics) {
  struct TCase {
    const char* name;
    int plies, rootPlies;
    std::uint8_t searchMode;
    bool keepOnEdge, strict;
    int edgeDistance;
    bool expected;
  };
  const TCase cases[] = {
      {"17 plies at the root", 17, 17, 1, false, false, 0, true},
      {"9 plies below the root", 17, 26, 1, false, false, 0, true},
      {"10 plies below the root", 17, 27, 1, false, false, 0, false},
      {"15 plies", 15, 15, 1, false, false, 0, false},
      {"without heuristics", 17, 17, 2, false, false, 0, false},
      {"keep-on-edge in its mild form", 17, 17, 1, true, false, 0, true},
      {"keep-on-edge in its strict form", 17, 17, 1, true, true, 0, false},
      {"strict flag without the bit", 17, 17, 1, false, true, 0, true},
      {"king off the edge", 17, 17, 1, false, false, 1, false},
  };
  for (const TCase& c : cases) {
    TRootBoard root("7k/8/8/8/8/8/8/K6R w", c.plies);
    ASSERT_TRUE(root.IsSetUp());
    TChessboard* b = root.get();
    b->m_usRootPlies = static_cast<std::uint16_t>(c.rootPlies);
    b->m_ucSearchMode = c.searchMode;
    b->m_uiSpecialHeuristics = c.keepOnEdge ? SH_KEEPKINGONTHEEDGE : 0;
    WritableHeuristicSettings(StateOf(b)).m_bDontLetKingMoveStrict = c.strict;
    b->m_usStateFlags = static_cast<std::uint16_t>((b->m_usStateFlags & ~SF_EDGE_DISTANCE) |
                                                   (c.edgeDistance << SF_EDGE_DISTANCE_SHIFT));
    EXPECT_EQ(IsKingOnEdgeGateOpen(b), c.expected) << c.name;
  }
}

// The retry gives the re-run's mate, and 0 for anything else; the board's
// heuristics and the strict flag are as before in every case.
TEST(TryFindMateKeepingKingOnEdge, GivesOnlyAMateAndRestoresTheHeuristics) {
  struct TCase {
    const char* name;
    const char* fen;
    int plies;
    std::uint32_t sh;
    TNodeResult direct;  // the node's own answer
    TNodeResult expected;
  };
  const TCase cases[] = {
      {"mate in one", "k7/8/1K6/8/8/8/8/7R w", 1, SH_SWEEPINGWHITEROOK, TNodeResult::Mate, TNodeResult::Mate},
      {"no mate", "k7/8/8/2K5/8/8/8/7R w", 1, 0, TNodeResult::NoMate, TNodeResult::NoMate},
      // Deep under SH_ZUGZWANG without a root-move map the node has no
      // candidate and can only doubt.
      {"doubtful", "k7/8/8/2K5/8/8/8/7R w", 15, SH_ZUGZWANG, TNodeResult::Doubtful, TNodeResult::NoMate},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    UseSearchLayerHooks(root.get());
    TChessboard* b = root.get();
    b->m_ucSearchMode = 1;
    b->m_uiSpecialHeuristics = c.sh;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    WritableHeuristicSettings(StateOf(b)).m_bDontLetKingMoveStrict = false;
    const std::int32_t key = b->m_iHeuristicsKey;
    EXPECT_EQ(FindMate(b, true), c.direct) << c.name;
    EXPECT_EQ((TryFindMateKeepingKingOnEdge<0, false>(b)), c.expected) << c.name;
    EXPECT_EQ((TryFindMateKeepingKingOnEdge<0, true>(b)), c.expected) << c.name;
    EXPECT_EQ(b->m_uiSpecialHeuristics, c.sh) << c.name;
    EXPECT_EQ(b->m_iHeuristicsKey, key) << c.name;
    EXPECT_FALSE(IsKingMoveStrict(StateOf(b))) << c.name;
  }
}

void SetOneColourMode(TChessboard* b, std::uint8_t mode) {
  b->m_ucPlayFlags = static_cast<std::uint8_t>((b->m_ucPlayFlags & ~PF_SPECIAL_RULES) | mode);
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
}

bool OnSweptColour(int square, std::uint8_t mode) {
  return ((FileOf(square) + RankOf(square)) & 1) == (mode == 1 ? 0 : 1);
}

bool BishopWouldCheckWhiteKing(const TChessboard* b, int square) {
  const int king = b->WhiteKingSquare();
  const int df = FileOf(king) - FileOf(square), dr = RankOf(king) - RankOf(square);
  if (df == 0 || (df != dr && df != -dr)) return false;
  const int sf = df > 0 ? 1 : -1, sr = dr > 0 ? 1 : -1;
  for (int f = FileOf(square) + sf, r = RankOf(square) + sr; f != FileOf(king); f += sf, r += sr)
    if (b->m_ucSquares[SquareAt(f, r)] != EMPTY) return false;
  return true;
}

// By the reference: White mates with a real Black bishop on every free
// square of the swept colour (a bishop that would check White's king
// proves nothing).
bool ReferenceSweep(TChessboard* b, std::uint8_t mode) {
  for (int s = 0; s < 64; ++s) {
    if (!OnSweptColour(s, mode) || b->m_ucSquares[s] != EMPTY) continue;
    if (BishopWouldCheckWhiteKing(b, s)) return false;
    TChessboard with = *b;
    with.m_ucSquares[s] = BLACK_BISHOP;
    with.m_ucPlayFlags = static_cast<std::uint8_t>(with.m_ucPlayFlags & ~PF_SPECIAL_RULES);
    RecomputeChessboardSummary(&with, false);
    with.m_LastMove = MakeMove(s, s);
    if (!materef::WhiteMatesWithin(&with, with.m_usPliesLeft)) return false;
  }
  return true;
}

TEST(FindMateForEveryExtraBishopSquare, HoldsForASmotheredMateAndFailsForABlockableOne) {
  struct TCase {
    const char* name;
    const char* fen;
    std::uint8_t mode;
    bool expected;
  };
  const TCase cases[] = {
      // Nf7# stands on a light square: no dark bishop takes or blocks it.
      {"smothered mate against the dark bishop", "6rk/6pp/7N/8/8/8/K7/8 w", 1, true},
      // A light bishop takes the rook from e4 or stands between on c8.
      {"rook mate against the light bishop", "k7/8/1K6/8/8/8/8/7R w", 2, false},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 1);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    UseSearchLayerHooks(root.get());
    TChessboard* b = root.get();
    b->m_ucSearchMode = 2;
    SetOneColourMode(b, c.mode);
    EXPECT_EQ(ReferenceSweep(b, c.mode), c.expected) << c.name;
    const TChessboard before = *b;
    EXPECT_EQ((FindMateForEveryExtraBishopSquare<0, false>(b)), c.expected) << c.name;
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << c.name;
    EXPECT_EQ(b->m_ucPlayFlags, before.m_ucPlayFlags) << c.name;
    EXPECT_EQ(b->m_iHeuristicsKey, before.m_iHeuristicsKey) << c.name;
    EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_BISHOPS], before.m_ucFigureCounts[FC_BLACK_BISHOPS]) << c.name;
  }
}

TEST(FindMateForEveryExtraBishopSquare, AgreesWithTheReferenceOnRandomPositions) {
  matepos::TMatePositionSource source(3131, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int held = 0;
  for (int i = 0; i < 120; ++i) {
    const int plies = i % 3 == 2 ? 3 : 1;
    const std::uint8_t mode = static_cast<std::uint8_t>(1 + (i & 1));
    // Positions with a mate to start with, or the sweep hardly ever holds.
    TChessboard* b = source.Next(root, plies);
    for (int tries = 0; tries < 200 && !materef::WhiteMatesWithin(b, plies); ++tries) b = source.Next(root, plies);
    b->m_ucSearchMode = 2;
    SetOneColourMode(b, mode);
    const bool expected = ReferenceSweep(b, mode);
    const TChessboard before = *b;
    EXPECT_EQ((FindMateForEveryExtraBishopSquare<0, false>(b)), expected)
        << matepos::Describe(b) << ", plies " << plies << ", mode " << int{mode};
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << matepos::Describe(b);
    EXPECT_EQ(b->m_ucPlayFlags, before.m_ucPlayFlags);
    held += expected;
  }
  // Not a sample without a single sweep that holds.
  EXPECT_GT(held, 0);
}

}  // namespace
