// The engine's move in a move task: always a legal move, a mate wherever the
// reference has a mate in one, nothing without a legal move, and the
// material and capture rules of its score.

#include <gtest/gtest.h>

#include "analysis_problem.h"
#include "board/attacker_lists.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "session/move_task.h"

namespace {

using analysistest::AnalysisTest;
using analysistest::TAnalysisProblem;

bool IsLegal(TChessboard* board, TMove move) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(board, moves);
  for (int i = 0; i < n; ++i)
    if (MovesEqual(moves[i], move)) return true;
  return false;
}

TEST_F(AnalysisTest, TheMoveTaskPlaysALegalMoveAndMatesWhereItCan) {
  matepos::TMatePositionSource source(9127);
  movetest::TRootBoard root;
  UseSearchLayerHooks(root.get());
  int mates = 0;
  for (int i = 0; i < 400; ++i) {
    TChessboard* b = source.Next(root, 1);
    if (b != root.get()) continue;
    const std::string fen = matepos::Describe(b);
    TAnalysisProblem p(fen, 1);
    if (!p.IsSetUp()) continue;
    TMoveList moves;
    moves.m_bUnique = 1;
    ChooseMoveForMoveTask(p.Start(), moves);
    TMove legal[materef::kMoveRoom];
    if (materef::LegalMoves(p.Start(), legal) == 0) {
      EXPECT_TRUE(moves.Empty()) << fen;
      continue;
    }
    ASSERT_EQ(moves.Size(), 1u) << fen;
    const TMove move = moves.m_vMoves.front();
    EXPECT_TRUE(IsLegal(p.Start(), move)) << fen << ": " << movetest::MoveText(move);
    if (!materef::WhiteMatesWithin(p.Start(), 1)) continue;
    ++mates;
    EXPECT_TRUE(materef::IsCheckmate(materef::PlayOnChild(p.Start(), move)))
        << fen << ": " << movetest::MoveText(move) << " does not mate";
  }
  EXPECT_GT(mates, 20);
}

TEST_F(AnalysisTest, TheMoveTaskWeighsMaterialAndCaptures) {
  const struct {
    const char* fen;
    const char* move;  // nullptr: none
  } cases[] = {
      // A hanging queen is taken.
      {"4k3/8/8/3q4/8/8/3R4/4K3 w", "d2d5"},
      // No legal move (stalemate): nothing is played.
      {"k7/2Q5/1K6/8/8/8/8/8 b", nullptr},
      // Equal scores: the move generated first (the lower square) wins.
      {"4k3/8/8/8/8/8/8/N3K2N w", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    movetest::TRootBoard board(c.fen, c.fen[std::string(c.fen).size() - 1] == 'b' ? 2 : 1);
    ASSERT_TRUE(board.IsSetUp());
    UseSearchLayerHooks(board.get());
    TMoveList moves;
    ChooseMoveForMoveTask(board.get(), moves);
    if (c.move != nullptr) {
      ASSERT_EQ(moves.Size(), 1u);
      EXPECT_EQ(movetest::MoveText(moves.m_vMoves.front()), c.move);
    } else if (board->IsWhiteToMove()) {
      // The knights' moves score alike: a1's come first.
      ASSERT_EQ(moves.Size(), 1u);
      EXPECT_EQ(moves.m_vMoves.front().m_ucFrom, 0);
    } else {
      EXPECT_TRUE(moves.Empty());
    }
  }
}

// A stop ends the capture count at once, and the move it would have
// scored wrongly is not played.
TEST_F(AnalysisTest, AStoppedMoveTaskPlaysNothing) {
  TAnalysisProblem p("r1bqk2r/pp1n1ppp/2pbpn2/3p4/2PP4/2NBPN2/PP3PPP/R1BQK2R w", 1);
  ASSERT_TRUE(p.IsSetUp());
  p.Restart(false);
  TMoveList moves;
  moves.m_bUnique = 1;
  CancelSearch(&p.Problem());
  ChooseMoveForMoveTask(p.Start(), moves);
  EXPECT_TRUE(moves.Empty());
  p.Restart(false);
  ChooseMoveForMoveTask(p.Start(), moves);
  EXPECT_EQ(moves.Size(), 1u);
}

// Pinned attackers and the men behind them take no part in an exchange.
TEST(MoveTaskRules, EffectiveAttackersLeaveOutPinnedMen) {
  const std::uint8_t plain[] = {10, 20};
  EXPECT_EQ(EffectiveAttackerCount(plain, 2), 2);
  const std::uint8_t pinned[] = {10 | ATTACKER_PINNED, 20};
  EXPECT_EQ(EffectiveAttackerCount(pinned, 2), 1);
  // A pinned man standing behind another, and the man behind it.
  const std::uint8_t pinnedWithOneBehind[] = {10 | ATTACKER_PINNED | ATTACKER_BEHIND, 20 | ATTACKER_BEHIND};
  EXPECT_EQ(EffectiveAttackerCount(pinnedWithOneBehind, 2), 0);
}

}  // namespace
