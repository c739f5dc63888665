#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mate_positions.h"
#include "mate_reference.h"
#include "reference_check.h"
#include "search/forcing_move_lists.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

// The legal White moves after which every legal reply allows a mate within
// two moves (in one when one ply is left), or that mate at once.
std::set<std::string> ReferenceForcingMoves(TChessboard* b) {
  std::set<std::string> forcing;
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(b, moves[i]);
    TMove replies[materef::kMoveRoom];
    const int r = materef::LegalMoves(after, replies);
    bool all = r > 0 || materef::InCheck(after);
    for (int j = 0; j < r && all; ++j) {
      TChessboard* reply = materef::PlayOnChild(after, replies[j]);
      all = materef::WhiteMatesWithin(reply, reply->m_usPliesLeft <= 1 ? 1 : 3);
    }
    if (all) forcing.insert(movetest::MoveText(moves[i]));
  }
  return forcing;
}

std::set<std::string> Listed(TChessboard* b) {
  TMove out[MAX_MOVES];
  const int n = ListWhiteMovesForcingMateInThree(b, out);
  std::set<std::string> texts;
  for (int i = 0; i < n; ++i) texts.insert(movetest::MoveText(out[i]));
  return texts;
}

// On root boards there is no previous Black move, so no reply is judged by
// a shortcut: the list is the reference's.
TEST(ListWhiteMovesForcingMateInThree, AgreesWithTheReferenceOnRootBoards) {
  matepos::TMatePositionSource source(4242, matepos::kLightMaterial);
  TRootBoard root;
  for (int i = 0; i < 300 / refcheck::kScale; ++i) {
    TChessboard* b = source.Next(root, i % 2 == 0 ? 3 : 5);
    if (b != root.get()) continue;
    ASSERT_EQ(Listed(b), ReferenceForcingMoves(b)) << matepos::Describe(b);
  }
}

TEST(ListWhiteMovesForcingMateInThree, AStalemateForcesNothing) {
  // Qb6 leaves Black no move and gives no check.
  TRootBoard board("k7/8/3K4/8/8/8/8/1Q6 w", 3);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(Listed(board.get()).count("b1b6"), 0u);
}

// Black takes its last move back (e8-d8 after d8-e8) and the position of
// four plies earlier stands again: that reply refutes White's c4-e4, which
// a search of every reply would count as forcing.
TEST(ListWhiteMovesForcingMateInThree, AReversalThatRepeatsRefutes) {
  TRootBoard root("3k4/8/8/4BQ2/1K2R3/8/8/8 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* line = PlayLineByHand(root.get(), {"e4c4", "d8e8"});
  EXPECT_EQ(ReferenceForcingMoves(line).count("c4e4"), 1u);
  EXPECT_EQ(Listed(line).count("c4e4"), 0u);
}

// Black's king returns to the square its last move left (h4-g5 after
// g5-h4); when no Black piece then avoids a mate in one the reply is passed
// over, so Qf3 is listed though the king's return is not searched.
TEST(ListWhiteMovesForcingMateInThree, AReturnToTheSquareIsPassedOver) {
  TRootBoard root("2Q5/1B6/8/6k1/8/8/8/K7 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* line = PlayLineByHand(root.get(), {"c8f5", "g5h4"});
  EXPECT_EQ(ReferenceForcingMoves(line).count("f5f3"), 0u);
  EXPECT_EQ(Listed(line).count("f5f3"), 1u);
}

TEST(FindMateInFourMove, ReportsAMatingFirstMove) {
  matepos::TMatePositionSource source(1618, matepos::TMaterial{2, 3});
  TRootBoard root;
  for (int i = 0; i < 60 / refcheck::kScale; ++i) {
    const int plies = i % 3 == 0 ? 5 : 7;
    TChessboard* b = source.Next(root, plies);
    const bool reference = materef::WhiteMatesWithin(b, plies);
    ASSERT_EQ(FindMateInFourMove(b) == 1, reference) << matepos::Describe(b);
    if (!reference) continue;
    const TMove first = b->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove;
    TMove legal[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, legal);
    bool mates = false;
    for (int k = 0; k < n; ++k) {
      if (!MovesEqual(legal[k], first)) continue;
      TChessboard* after = materef::PlayOnChild(b, legal[k]);
      TMove replies[materef::kMoveRoom];
      const int r = materef::LegalMoves(after, replies);
      mates = r > 0 || materef::InCheck(after);
      for (int j = 0; j < r && mates; ++j)
        mates = materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), plies - 2);
    }
    ASSERT_TRUE(mates) << matepos::Describe(b) << " " << movetest::MoveText(first);
  }
}

}  // namespace
