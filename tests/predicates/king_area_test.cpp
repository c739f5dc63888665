#include <gtest/gtest.h>

#include <cstring>

#include "board/search_context.h"
#include "board/single_queen_mate_switch.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "predicates/king_area.h"
#include "predicates/scored_move.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(IsBlackPieceNearBlackKing, TableOfMen) {
  const struct {
    const char* fen;
    const char* square;
    bool expected;
  } rows[] = {
      // A rook on the king's file three ranks away, the squares between empty.
      {"4k3/8/8/4r3/8/8/8/K7 w", "e5", true},
      // The same rook with a man on the first square of its walk.
      {"4k3/8/4p3/4r3/8/8/8/K7 w", "e5", false},
      // A rook on a rank next to the king walks along it.
      {"4k3/r7/8/8/8/8/8/K7 w", "a7", true},
      {"4k3/rp6/8/8/8/8/8/K7 w", "a7", false},
      // A bishop on the king's rank two files away: true without a walk.
      {"2b1k3/8/8/8/8/8/8/K7 w", "c8", true},
      {"b3k3/8/8/8/8/8/8/K7 w", "a8", false},
      // A bishop walking diagonally to a square next to the king.
      {"4k3/8/8/1b6/8/8/8/K7 w", "b5", true},
      {"4k3/8/2p5/1b6/8/8/8/K7 w", "b5", false},
      // A queen that fails the rook part tries the bishop part.
      {"4k3/8/8/1q6/8/8/8/K7 w", "b5", true},
      // Knights: within reach, or too far.
      {"4k3/8/8/3n4/8/8/8/K7 w", "d5", true},
      {"4k3/8/8/8/8/8/n7/K7 w", "a2", false},
      // Pawns never.
      {"4k3/4p3/8/8/8/8/8/K7 w", "e7", false},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const int s = Sq(row.square);
    EXPECT_EQ(IsBlackPieceNearBlackKing(b.get(), FileOf(s), RankOf(s)), row.expected) << row.fen;
  }
}

TEST(CountBlackMenAroundBlackKing, KingItselfNotCounted) {
  TRootBoard corner("7k/8/8/8/8/8/8/K7 w");
  ASSERT_TRUE(corner.IsSetUp());
  EXPECT_EQ(CountBlackMenAroundBlackKing(corner.get()), 0);
  TRootBoard men("6rk/6pp/5n2/8/8/8/8/K7 w");
  ASSERT_TRUE(men.IsSetUp());
  EXPECT_EQ(CountBlackMenAroundBlackKing(men.get()), 3);
}

TEST(TryEnableSingleQueenMate, HeuristicAlreadyOnOrNot) {
  TRootBoard b("7k/8/8/8/8/8/Q7/1K6 w");
  ASSERT_TRUE(b.IsSetUp());
  auto& state = b->m_pSearchContext->m_State;
  // Off, and no pattern recognised: false, no variant.
  state->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = 0;
  EXPECT_FALSE(TryEnableSingleQueenMate(b.get()));
  EXPECT_EQ(state->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant, -1);
  // Already on and Black not in check: true whatever the pattern tests say.
  b->m_uiSpecialHeuristics |= SH_SINGLEQUEENMATE;
  EXPECT_TRUE(TryEnableSingleQueenMate(b.get()));
  // Black in check: false.
  TRootBoard check("7k/8/8/8/8/8/8/Q1K4R b");
  ASSERT_TRUE(check.IsSetUp());
  check->m_uiSpecialHeuristics |= SH_SINGLEQUEENMATE;
  EXPECT_FALSE(TryEnableSingleQueenMate(check.get()));
  EXPECT_EQ(check->m_pSearchContext->m_State->m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant, -1);
}

TEST(CanWhiteWinManAfterTrialMove, CheaperAttackerOrNoRecapture) {
  const struct {
    const char* fen;
    const char* target;
    const char* trial;
    bool expected;
  } rows[] = {
      // A pawn attacks a rook: value 1 below 5, guarded or not.
      {"7k/8/2p5/3r4/4P3/8/8/K7 w", "d5", "a1b1", true},
      // A rook attacks a guarded knight: the guard takes back.
      {"7k/8/2p5/3n4/8/8/8/K2R4 w", "d5", "a1b1", false},
      // Unguarded: won.
      {"7k/8/8/3n4/8/8/8/K2R4 w", "d5", "a1b1", true},
      // The trial move brings the rook onto the knight's rank.
      {"7k/8/8/4n3/8/8/8/R6K w", "e5", "a1a5", true},
      {"7k/8/8/4n3/8/8/8/R6K w", "e5", "h1g1", false},
      // A lone attacker next to the Black king: the king takes back.
      {"8/8/3k4/3n4/8/8/8/K2R4 w", "d5", "a1b1", false},
      // The trial move takes the knight's only guard.
      {"7k/8/2p5/3n4/B7/8/8/K2R4 w", "d5", "a4c6", true},
  };
  for (const auto& row : rows) {
    TRootBoard b(row.fen);
    ASSERT_TRUE(b.IsSetUp()) << row.fen;
    const TChessboard before = *b.get();
    const TMove trial = ParseMove(row.trial);
    const int t = Sq(row.target);
    EXPECT_EQ(CanWhiteWinManAfterTrialMove(b.get(), FileOf(t), RankOf(t), trial.m_ucFrom, trial.m_ucTo), row.expected)
        << row.fen << " " << row.trial;
    EXPECT_EQ(std::memcmp(&before, b.get(), sizeof before), 0) << row.fen;
  }
}

TEST(CanWhiteWinManAfterTrialMove, SweepingRookCountsRooksOnly) {
  // The pawn's attack on the rook is dropped; the d1 rook alone is equal in
  // value and the c6 pawn takes back.
  TRootBoard b("7k/8/2p5/3r4/4P3/8/8/K2R4 w");
  ASSERT_TRUE(b.IsSetUp());
  EXPECT_TRUE(CanWhiteWinManAfterTrialMove(b.get(), 3, 4, Sq("a1"), Sq("b1")));
  b->m_uiSpecialHeuristics |= SH_SWEEPINGWHITEROOK;
  EXPECT_FALSE(CanWhiteWinManAfterTrialMove(b.get(), 3, 4, Sq("a1"), Sq("b1")));
}

TEST(CopyFromSquareAndScore, FromSquareAndScore) {
  TScoredMove record;
  MakeMoveWithScore(&record, ParseMove("e2e4"), 77);
  std::uint8_t pair[2] = {0, 0};
  EXPECT_EQ(CopyFromSquareAndScore(pair, record), pair);
  EXPECT_EQ(pair[0], Sq("e2"));
  EXPECT_EQ(pair[1], 77);
}

}  // namespace
