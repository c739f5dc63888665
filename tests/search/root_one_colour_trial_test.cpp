// The one-colour trial of a root: when it starts, that it gives the board
// back as it was, and that a key proven without the Black bishop counts
// only when it mates with the bishop on the board too, in both roots.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "search/root_move_analysis.h"
#include "search/root_one_colour_trial.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// Bishops on different colours, White's king and knight on White's
// bishop's colour, the knight close to the Black king.
constexpr const char* kTrialPosition = "k7/8/3N4/8/8/2K5/8/2B4b w";

// A trial under way on the root board: its saved copy holds the bishop,
// which the board itself has lost.
TOneColourTrial LiftBlackBishop(TChessboard* b) {
  TOneColourTrial trial;
  trial.m_Saved = *b;
  trial.m_bActive = true;
  for (int s = 0; s < 64; ++s)
    if (b->m_ucSquares[s] == BLACK_BISHOP) b->m_ucSquares[s] = EMPTY;
  --b->m_ucFigureCounts[FC_BLACK_BISHOPS];
  return trial;
}

void Prepare(TChessboard* b, std::uint32_t sh, int rootPlies) {
  b->m_uiSpecialHeuristics = sh;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  b->m_usRootPlies = static_cast<std::uint16_t>(rootPlies);
}

TEST(IsOneColourTrialPossible, NeedsOneBishopEachOnDifferentColoursAndNoHeavyPieces) {
  struct TCase {
    const char* name;
    const char* fen;
    std::uint32_t sh;
    bool expected;
  };
  const TCase cases[] = {
      {"bishops on different colours", kTrialPosition, SH_ONECOLORPLAYPOSSIBLE, true},
      {"without the heuristic", kTrialPosition, 0, false},
      {"bishops on one colour", "k7/8/3N4/8/8/2K5/8/2B3b1 w", SH_ONECOLORPLAYPOSSIBLE, false},
      {"a White rook", "k7/8/3N4/8/8/2K5/7R/2B4b w", SH_ONECOLORPLAYPOSSIBLE, false},
      {"a Black knight", "k7/8/3N4/8/8/2K5/n7/2B4b w", SH_ONECOLORPLAYPOSSIBLE, false},
      {"White's king on the other colour", "k7/8/3N4/8/8/3K4/8/2B4b w", SH_ONECOLORPLAYPOSSIBLE, false},
      {"the knight on the other colour", "k7/8/2N5/8/8/2K5/8/2B4b w", SH_ONECOLORPLAYPOSSIBLE, false},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.fen, 13);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    Prepare(root.get(), c.sh, 15);
    EXPECT_EQ(IsOneColourTrialPossible(root.get()), c.expected) << c.name;
  }
}

TEST(StartOneColourTrial, TakesTheBishopOffBelowTheRootAndEndGivesItBack) {
  struct TCase {
    const char* name;
    int plies, rootPlies;
    bool analysing;
    bool starts;
  };
  const TCase cases[] = {
      {"below the root", 13, 15, false, true},
      {"at the root", 13, 13, false, false},
      {"at the root of an analysis", 13, 13, true, true},
      {"12 plies", 11, 15, false, false},
  };
  for (const TCase& c : cases) {
    TRootBoard root(kTrialPosition, c.plies);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    TChessboard* b = root.get();
    Prepare(b, SH_ONECOLORPLAYPOSSIBLE, c.rootPlies);
    const TChessboard before = *b;
    TOneColourTrial trial;
    StartOneColourTrial(b, c.analysing, trial);
    EXPECT_EQ(trial.m_bActive, c.starts) << c.name;
    if (c.starts) {
      EXPECT_EQ(b->m_ucSquares[movetest::Sq("h1")], EMPTY) << c.name;
      EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_BISHOPS], 0) << c.name;
      // White's bishop on c1, a square of colour 0: mode 2.
      EXPECT_EQ(b->m_ucPlayFlags & PF_SPECIAL_RULES, 2) << c.name;
    }
    b->m_ucSearchMode = 2;
    EndOneColourTrial(b, trial);
    EXPECT_FALSE(trial.m_bActive);
    EXPECT_EQ(std::memcmp(before.m_ucSquares, b->m_ucSquares, 64), 0) << c.name;
    EXPECT_EQ(b->m_ucPlayFlags, before.m_ucPlayFlags) << c.name;
    EXPECT_EQ(b->m_ucFigureCounts[FC_BLACK_BISHOPS], 1) << c.name;
    EXPECT_EQ(b->m_ucSearchMode, 2) << c.name;
  }
}

// Rg8+ mates the bare king; a bishop on h2 interposes on b8, one on a1
// cannot.
constexpr const char* kBishopInterposes = "k7/8/1K6/8/8/8/7b/6R1 w";
constexpr const char* kBishopTooFar = "k7/8/1K6/8/8/8/8/b5R1 w";

TEST(ConfirmKeyWithBlackBishop, CountsOnlyAMateThatTheBishopCannotStop) {
  struct TCase {
    const char* name;
    const char* withBishop;
    bool expected;
  };
  const TCase cases[] = {
      {"the bishop interposes", kBishopInterposes, false},
      {"the bishop is too far", kBishopTooFar, true},
  };
  for (const TCase& c : cases) {
    TRootBoard root(c.withBishop, 1);
    ASSERT_TRUE(root.IsSetUp()) << c.name;
    UseSearchLayerHooks(root.get());
    TChessboard* b = root.get();
    b->m_ucSearchMode = 2;
    TOneColourTrial trial = LiftBlackBishop(b);
    EXPECT_EQ(ConfirmKeyWithBlackBishop(b, trial, movetest::ParseMove("g1g8")), c.expected) << c.name;
  }
}

// The serial root and the root workers analyse a move through one routine:
// under the trial Rg8+ is a key only where the bishop cannot interpose.
TEST(AnalyseRootMove, AKeyOfTheTrialCountsOnlyWithTheBishopBackInBothRoots) {
  struct TCase {
    const char* name;
    const char* withBishop;
    TRootMoveOutcome expected;
  };
  const TCase cases[] = {
      {"the bishop interposes", kBishopInterposes, TRootMoveOutcome::Searched},
      {"the bishop is too far", kBishopTooFar, TRootMoveOutcome::Key},
  };
  for (const TCase& c : cases) {
    for (const TRootKind kind : {TRootKind::Serial, TRootKind::Threaded}) {
      const std::string where = std::string(c.name) + (kind == TRootKind::Serial ? ", serial" : ", threaded");
      TRootBoard root(c.withBishop, 1);
      ASSERT_TRUE(root.IsSetUp()) << where;
      UseSearchLayerHooks(root.get());
      TChessboard* b = root.get();
      b->m_ucSearchMode = 2;
      TOneColourTrial trial = LiftBlackBishop(b);
      const TMove move = movetest::ParseMove("g1g8");
      // Without the bishop the move mates in both cases.
      EXPECT_EQ(AnalyseRootMove<false>(b, kind, move, 0, false, nullptr).m_Outcome, TRootMoveOutcome::Key) << where;
      const TRootMoveAnalysis analysis = AnalyseRootMove<false>(b, kind, move, 0, false, &trial);
      EXPECT_EQ(analysis.m_Outcome, c.expected) << where;
      // Refuted with the bishop back, the move stays open for a later pass.
      if (c.expected == TRootMoveOutcome::Searched) {
        EXPECT_EQ(analysis.m_Result, TNodeResult::Doubtful) << where;
      }
    }
  }
}

}  // namespace
