#include "search/forced_queen_win_line.h"

#include <gtest/gtest.h>

#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"

namespace {

using movetest::TRootBoard;

// The reference, by the rules alone: White mates in one, or promotes to a
// queen that no legal Black move takes, or (plies left) has a move after
// which every Black reply loses the same way, within four White moves.
bool ReferenceAttacker(TChessboard* b, int level);

bool ReferenceOpponent(TChessboard* b, int level) {
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, replies);
  if (n == 0) return materef::InCheck(b);
  for (int i = 0; i < n; ++i)
    if (!ReferenceAttacker(materef::PlayOnChild(b, replies[i]), level)) return false;
  return true;
}

bool BlackCanTakeOn(TChessboard* b, int square) {
  TMove replies[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, replies);
  for (int i = 0; i < n; ++i)
    if (replies[i].m_ucTo == square) return true;
  return false;
}

bool ReferenceAttacker(TChessboard* b, int level) {
  if (materef::WhiteMatesWithin(b, 1)) return true;
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = materef::PlayOnChild(b, moves[i]);
    if (moves[i].PromotionKind() == KIND_QUEEN && !BlackCanTakeOn(child, moves[i].m_ucTo)) return true;
    if (level < 4 && b->m_usPliesLeft > 1 && ReferenceOpponent(materef::PlayOnChild(b, moves[i]), level + 1))
      return true;
  }
  return false;
}

struct TLineCase {
  const char* fen;
  int plies;
  bool expected;
  bool mateInOne;  // the answer comes from a mate in one
  const char* why;
};

// Answers by chess reasoning; the reference agrees with every one.
const TLineCase kCases[] = {
    {"6k1/5ppp/8/8/8/8/8/R5K1 w", 1, true, true, "Ra8 mates at once"},
    {"8/5Pk1/8/8/8/8/8/K7 w", 1, false, false, "f8=Q+ stands next to the king unguarded: Kxf8"},
    {"8/5Pk1/8/8/1B6/8/8/K7 w", 1, true, false, "the bishop guards f8: the new queen stays"},
    {"2r1B3/3P4/2k5/8/8/8/8/7K w", 1, true, false,
     "dxc8=Q is a double check with the bishop; the queen two squares off the king stays"},
    {"2r1B3/1k1P4/8/8/8/8/8/7K w", 1, false, false,
     "dxc8=Q+ lands next to the king unguarded, and the rook takes a queen on d8"},
    {"k7/8/5P2/8/8/8/8/7K w", 1, false, false, "one ply: the line does not go on below the first move"},
    {"k7/8/5P2/8/8/8/8/7K w", 3, true, false, "f7 and f8=Q: the king on the a-file never reaches the queen"},
    {"k7/8/8/8/5P2/8/8/7K w", 9, true, false, "four pawn moves: the fourth White move promotes"},
    {"k7/8/8/8/8/5P2/8/7K w", 11, false, false, "five pawn moves are one too many, whatever the plies"},
};

TEST(ForcedQueenWinLineWhite, HandMadeLinesAgreeWithChess) {
  for (const TLineCase& c : kCases) {
    TRootBoard board(c.fen, c.plies);
    ASSERT_TRUE(board.IsSetUp()) << c.fen;
    EXPECT_EQ(ForcedQueenWinLineWhite(board.get()), c.expected) << c.fen << " plies " << c.plies << ": " << c.why;
    EXPECT_EQ(ReferenceAttacker(board.get(), 1), c.expected) << c.fen << " (reference)";
    EXPECT_EQ(materef::WhiteMatesWithin(board.get(), 1), c.mateInOne) << c.fen;
  }
}

TEST(ForcedQueenWinLineWhite, UnderPromotionIsNoGoalButTheLineGoesOn) {
  // The king on a7 takes a queen on b8; a knight on b8 is safe but no goal.
  TRootBoard board("8/kP6/8/8/8/8/8/7K w", 1);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_FALSE(ForcedQueenWinLineWhite(board.get()));
}

// Wherever the line claims a win, the rules confirm it.
TEST(ForcedQueenWinLineWhite, EveryClaimHoldsByTheRules) {
  matepos::TMatePositionSource source(2718, matepos::kLightMaterial);
  TRootBoard root;
  int claims = 0;
  for (int i = 0; i < 500; ++i) {
    TChessboard* b = source.Next(root, 5);
    if (!ForcedQueenWinLineWhite(b)) continue;
    ++claims;
    ASSERT_TRUE(ReferenceAttacker(b, 1)) << matepos::Describe(b);
  }
  EXPECT_GT(claims, 50);
}

}  // namespace
