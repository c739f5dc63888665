// The White move forcing a short mate: at a root, where no last Black move
// narrows the replies, it exists exactly when the brute-force reference
// finds a mate within the plies; and the helplessness of Black's pieces
// after a White move.

#include "search/forcing_short_mates.h"

#include <gtest/gtest.h>

#include "board/solve_control.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

TEST(FindWhiteMoveForcingShortMate, AtARootItIsTheMateOfTheReference) {
  matepos::TMatePositionSource source(7707, matepos::kLightMaterial);
  TRootBoard root;
  int mates = 0;
  for (int i = 0; i < 300 / refcheck::kScale; ++i) {
    const int plies = i % 2 == 0 ? 3 : 5;
    TChessboard* b = source.Next(root, plies);
    if (b != root.get()) continue;
    TMove found[1];
    const bool forced = FindWhiteMoveForcingShortMate(b, found) == 1;
    ASSERT_EQ(forced, materef::WhiteMatesWithin(b, plies)) << matepos::Describe(b) << " plies " << plies;
    if (!forced) continue;
    ++mates;
    // The move found mates within the plies itself.
    TChessboard* after = materef::PlayOnChild(b, found[0]);
    TMove replies[materef::kMoveRoom];
    const int r = materef::LegalMoves(after, replies);
    if (r == 0) {
      EXPECT_TRUE(materef::InCheck(after)) << matepos::Describe(b);
    }
    for (int j = 0; j < r; ++j)
      EXPECT_TRUE(materef::WhiteMatesWithin(materef::PlayOnChild(after, replies[j]), plies - 2))
          << matepos::Describe(b);
  }
  EXPECT_GT(mates, 0);
}

// Qb6 stalemates: a move that leaves Black no reply forces nothing unless it checks.
TEST(FindWhiteMoveForcingShortMate, AStalemateForcesNothing) {
  TRootBoard board("k7/8/3K4/8/8/8/8/1Q6 w", 1);
  ASSERT_TRUE(board.IsSetUp());
  TMove found[1];
  EXPECT_EQ(FindWhiteMoveForcingShortMate(board.get(), found), 0);
}

// The root's pattern analysis asks it many times over: a solve stopped for
// every thread ends it at once, with nothing found.
TEST(FindWhiteMoveForcingShortMate, AStoppedSolveFindsNothing) {
  TRootBoard board("k7/8/1K6/8/8/8/8/7R w", 3);
  ASSERT_TRUE(board.IsSetUp());
  TChessProblem problem;
  AttachSolveControl(board.get(), &problem);
  TMove found[1];
  EXPECT_EQ(FindWhiteMoveForcingShortMate(board.get(), found), 1);
  problem.StopAll();
  EXPECT_EQ(FindWhiteMoveForcingShortMate(board.get(), found), 0);
  AttachSolveControl(board.get(), nullptr);
}

TEST(DoesWhiteMoveKeepBlackPiecesHelpless, PiecesThatCaptureOrAreExcluded) {
  const struct {
    const char* fen;
    const char* move;
    const char* square;
    bool expected;
  } rows[] = {
      // Only the king may move, and it is the excluded man.
      {"k7/8/1K6/8/8/8/8/7R w", "h1h7", "a8", true},
      // The rook on a2 takes the rook on h2.
      {"k7/8/1K6/8/8/8/r7/7R w", "h1h2", "a8", false},
      // White's king may not step next to Black's.
      {"k7/8/1K6/8/8/8/8/7R w", "b6a7", "a8", false},
  };
  for (const auto& row : rows) {
    TRootBoard root(row.fen, 7);
    ASSERT_TRUE(root.IsSetUp()) << row.fen;
    EXPECT_EQ(DoesWhiteMoveKeepBlackPiecesHelpless(root.get(), ParseMove(row.move), movetest::Sq(row.square)),
              row.expected)
        << row.fen << ' ' << row.move;
  }
}

}  // namespace
