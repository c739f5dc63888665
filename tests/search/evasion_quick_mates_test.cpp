#include <gtest/gtest.h>
#include <algorithm>

#include "mate_positions.h"
#include "mate_reference.h"
#include "search/evasion_quick_mates.h"

namespace {

using movetest::PlayLineByHand;
using movetest::TRootBoard;

// Black to move after White's evasion: a reply other than a pawn's step
// onto an empty square after which White has no mate within the probe's
// reach (the plies left, at most 7 while the node answers only the short
// limits).
bool ReferenceEscapes(TChessboard* b) {
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, replies);
  for (int i = 0; i < n; ++i) {
    if (b->m_ucSquares[replies[i].m_ucFrom] == BLACK_PAWN && b->m_ucSquares[replies[i].m_ucTo] == EMPTY) continue;
    TChessboard* after = materef::PlayOnChild(b, replies[i]);
    int reach = after->m_usPliesLeft < 7 ? after->m_usPliesLeft : 7;
    if ((reach & 1) == 0) --reach;
    if (!materef::WhiteMatesWithin(after, reach)) return true;
  }
  return false;
}

bool HasPromotion(TChessboard* b) {
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, replies);
  for (int i = 0; i < n; ++i)
    if (replies[i].PromotionKind() != 0) return true;
  return false;
}

TEST(BlackEscapesAfterCheckerCaptured, AgreesWithTheReference) {
  matepos::TMatePositionSource source(6060, matepos::kLightMaterial);
  TRootBoard root;
  int escapes = 0, held = 0;
  for (int i = 0; i < 400 && held < 40; ++i) {
    TChessboard* w = source.Next(root, 7);
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(w, moves);
    for (int k = 0; k < n; ++k) {
      if (w->m_ucSquares[moves[k].m_ucTo] == EMPTY) continue;  // captures stand for the evasions
      TChessboard* b = materef::PlayOnChild(w, moves[k]);
      if (HasPromotion(b)) continue;
      const bool reference = ReferenceEscapes(b);
      ASSERT_EQ(BlackEscapesAfterCheckerCaptured(b), reference) << matepos::Describe(b);
      (reference ? escapes : held) += 1;
      break;
    }
  }
  EXPECT_GT(escapes, 0);
  EXPECT_GT(held, 0);
}

TEST(BlackEscapesAfterCheckerCaptured, APawnStepIsNeverAnEscape) {
  // Black's only moves are pawn steps: nothing escapes.
  TRootBoard board("k7/p1K5/8/8/8/8/8/7R b", 6);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(BlackEscapesAfterCheckerCaptured(board.get()));
}

TEST(BlackEscapesAfterEvasion, TheCheckersReturnIsNotExamined) {
  // Black's rook checked from b2 (it came from b8); White's king stepped
  // to a2 out of check. Rb8 back is not looked at; Rb3 and the like are,
  // and Rb1 escapes everything.
  TRootBoard root("kr6/8/8/8/8/8/8/K6R b", 7);
  ASSERT_TRUE(root.IsSetUp());
  TChessboard* evaded = PlayLineByHand(root.get(), {"b8b2", "a1a2"});
  EXPECT_TRUE(BlackEscapesAfterEvasion(evaded));
}

TEST(WhiteForcesManBack, MateCounts) {
  TRootBoard mate("k7/8/1K6/8/8/8/8/7R w", 5);
  ASSERT_TRUE(mate.IsSetUp());
  EXPECT_TRUE(WhiteForcesManBack(mate.get(), movetest::Sq("a8"), movetest::Sq("b8")));
}

// By the rules: some White move mates, or leaves Black exactly the given
// reply once the replies that lose to a mate within three moves (within the
// plies left) are set aside. A stalemating move never counts.
TEST(WhiteForcesManBack, AgreesWithTheRules) {
  // A mate within three moves takes five plies.
  constexpr int kShortMatePlies = 5;
  matepos::TMatePositionSource source(9090, matepos::kLightMaterial);
  TRootBoard root;
  for (int i = 0; i < 300; ++i) {
    TChessboard* b = source.Next(root, 5);
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(b, moves);
    // The given move: the first legal Black reply after the first White move.
    int from = 0, to = 0;
    bool expected = false;
    for (int k = 0; k < n; ++k) {
      TChessboard* after = materef::PlayOnChild(b, moves[k]);
      TMove replies[materef::kMoveRoom];
      const int r = materef::LegalMoves(after, replies);
      if (k == 0 && r > 0) from = replies[0].m_ucFrom, to = replies[0].m_ucTo;
      if (r == 0 && materef::InCheck(after)) expected = true;
      int kept = 0;
      TMove last{};
      for (int j = 0; j < r; ++j) {
        TChessboard* reply = materef::PlayOnChild(after, replies[j]);
        const int plies = std::min<int>(reply->m_usPliesLeft, kShortMatePlies);
        if (plies > 0 && materef::WhiteMatesWithin(reply, plies)) continue;
        ++kept;
        last = replies[j];
      }
      if (kept == 1 && last.m_ucFrom == from && last.m_ucTo == to) expected = true;
    }
    ASSERT_EQ(WhiteForcesManBack(b, from, to), expected) << matepos::Describe(b);
  }
}

TEST(WhiteForcesManBack, TheOnlyReplyIsTheGivenMove) {
  // Rh7 leaves the king a8 only Kb8.
  TRootBoard board("k7/8/2K5/8/8/8/8/7R w", 5);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_TRUE(WhiteForcesManBack(board.get(), movetest::Sq("a8"), movetest::Sq("b8")));
}

}  // namespace
