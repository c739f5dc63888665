// The kernel's and the predicates' questions about short mates, asked with
// the search layer's solvers in the hook table: where their own tests could
// only see the "not known" defaults, the answers are now the minimax
// reference's.

#include <gtest/gtest.h>

#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "predicates/lookahead_predicates.h"
#include "search/black_reply_probes.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::TRootBoard;

// Black to move: a random position after a random legal White move.
TChessboard* NextBlackToMove(matepos::TMatePositionSource& source, TRootBoard& root, int plies) {
  for (;;) {
    TChessboard* w = source.Next(root, plies + 1);
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(w, moves);
    if (n == 0) continue;
    TChessboard* b = materef::PlayOnChild(w, moves[source.Engine()() % static_cast<unsigned>(n)]);
    TMove replies[materef::kMoveRoom];
    if (materef::LegalMoves(b, replies) > 0 || materef::InCheck(b)) return b;
  }
}

// Black's legal moves from the square after which White has no mate in one.
bool ReferenceManAvoidsMateInOne(TChessboard* b, int square) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i)
    if (moves[i].m_ucFrom == square && !materef::WhiteMatesWithin(materef::PlayOnChild(b, moves[i]), 1)) return true;
  return false;
}

bool ReferenceAllRepliesAllow(TChessboard* b, int plies) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  if (n == 0) return materef::InCheck(b);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(b, moves[i]);
    const int reach = after->m_usPliesLeft < plies ? after->m_usPliesLeft : plies;
    if (!materef::WhiteMatesWithin(after, reach)) return false;
  }
  return true;
}

TEST(PredicatesWithSolvers, BlackMenAvoidingMateInOne) {
  matepos::TMatePositionSource source(1357);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  for (int i = 0; i < 600; ++i) {
    TChessboard* b = NextBlackToMove(source, root, 2);
    int men = 0, pieces = 0;
    for (int s = 0; s < 64; ++s) {
      if (!IsBlack(b->m_ucSquares[s]) || !ReferenceManAvoidsMateInOne(b, s)) continue;
      ++men;
      if (b->m_ucSquares[s] != BLACK_PAWN) ++pieces;
      ASSERT_TRUE(CanBlackFigureMoveWithoutMateInOne(b, s)) << matepos::Describe(b);
    }
    ASSERT_EQ(CountBlackMenAvoidingMateInOne(b, nullptr), men) << matepos::Describe(b);
    ASSERT_EQ(CountBlackPiecesAvoidingMateInOne(b), pieces) << matepos::Describe(b);
  }
}

TEST(PredicatesWithSolvers, EveryReplyAllowsAShortMate) {
  matepos::TMatePositionSource source(2468, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int allowing = 0;
  for (int i = 0; i < 400; ++i) {
    TChessboard* b = NextBlackToMove(source, root, 4);
    const bool inOne = ReferenceAllRepliesAllow(b, 1);
    const bool inTwo = ReferenceAllRepliesAllow(b, 3);
    allowing += inTwo;
    ASSERT_EQ(AllBlackRepliesAllowMateInOne(b), inOne) << matepos::Describe(b);
    ASSERT_EQ(AllBlackRepliesAllowMateInTwo(b), inTwo) << matepos::Describe(b);
  }
  EXPECT_GT(allowing, 0);
}

TEST(PredicatesWithSolvers, MateInOneAfterABlackPass) {
  // Black, not in check, passes: Rh8 mates the boxed king.
  TRootBoard threat("k7/p1K5/8/8/8/8/8/7R b", 4);
  ASSERT_TRUE(threat.IsSetUp());
  UseSearchLayerHooks(threat.get());
  EXPECT_TRUE(TestMateInOneAfterBlackPass(threat.get()));
  TRootBoard none("k7/8/8/8/8/8/8/K6R b", 4);
  ASSERT_TRUE(none.IsSetUp());
  UseSearchLayerHooks(none.get());
  EXPECT_FALSE(TestMateInOneAfterBlackPass(none.get()));
}

}  // namespace
