// The move orders of the single-queen-mate search and its Black node, on
// small positions whose answers the chess shows, and the board left as the
// orders found it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/heuristics_key.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/choice/single_queen_mate_ordering.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "predicates/side_move_lists.h"
#include "random_positions.h"
#include "search/search_layer_hooks.h"
#include "search/single_queen_mate_search.h"

namespace {

using movetest::Sq;
using movetest::TRootBoard;

void UseKeySquare(TChessboard* board, int square, bool variant) {
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  line.m_SingleQueenMate.m_uiSingleQueenMateSquares = 0xFFFFFF00u | static_cast<std::uint32_t>(square & 0xFF);
  line.m_SingleQueenMate.m_ucSingleQueenMateIndex = 0;
  line.m_SingleQueenMate.m_cSingleQueenMateVariant = variant ? 1 : 0;
}

bool IsDoubleStep(const TChessboard* board, TMove m) {
  return board->m_ucSquares[m.m_ucFrom] == WHITE_PAWN && m.m_ucTo - m.m_ucFrom == 16;
}

TEST(SingleQueenMateOrdering, WithoutAQueenThePawnDoubleStepsComeFirst) {
  TRootBoard root("7k/8/8/8/8/8/PP6/4K1N1 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  UseKeySquare(root.get(), Sq("g7"), false);
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(root.get(), moves);
  ASSERT_FALSE(OrderWhiteMovesForSingleQueenMate(root.get(), n, moves, Sq("g7")));
  ASSERT_GT(n, 4);
  EXPECT_TRUE(IsDoubleStep(root.get(), moves[0]) && IsDoubleStep(root.get(), moves[1]));
  EXPECT_EQ(root->m_ucSquares[moves[2].m_ucFrom], WHITE_PAWN);
  EXPECT_EQ(root->m_ucSquares[moves[3].m_ucFrom], WHITE_PAWN);
  for (int i = 4; i < n; ++i) EXPECT_NE(root->m_ucSquares[moves[i].m_ucFrom], WHITE_PAWN) << i;
  // Without queen and pawns the list is left as it was.
  TRootBoard bare("7k/8/8/8/8/8/8/4K1N1 w", 9);
  ASSERT_TRUE(bare.IsSetUp());
  TMove list[MAX_MOVES], copy[MAX_MOVES];
  const int m = ListWhiteMovesOfSide(bare.get(), list);
  std::memcpy(copy, list, sizeof list);
  EXPECT_FALSE(OrderWhiteMovesForSingleQueenMate(bare.get(), m, list, Sq("g7")));
  EXPECT_EQ(std::memcmp(copy, list, sizeof(TMove) * m), 0);
}

// The corner order: a move after which the Black king has no free neighbour
// square goes first.
TEST(SingleQueenMateOrdering, CornerOrderPutsTheBoxingMoveFirst) {
  TRootBoard root("7k/5K2/8/8/8/8/8/1Q6 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  UseKeySquare(root.get(), 0xFF, true);
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(root.get(), moves);
  ASSERT_FALSE(OrderWhiteMovesForSingleQueenMate(root.get(), n, moves, 0xFF));
  EXPECT_EQ(moves[0].m_ucExtra, 0x80);
  TChessboard* child = movetest::ChildOf(root.get());
  TMove first = moves[0];
  ASSERT_NE(MakeWhiteMove(child, first), MAKE_MOVE_REFUSED);
  for (const char* s : {"g8", "g7", "h7"})
    EXPECT_TRUE(IsSquareAttackedByWhite(child, FileOf(Sq(s)), RankOf(Sq(s)))) << movetest::MoveText(first) << " " << s;
  for (int i = 1; i < n; ++i)
    EXPECT_LE(static_cast<std::int8_t>(moves[i - 1].m_ucExtra), static_cast<std::int8_t>(moves[i].m_ucExtra)) << i;
}

TEST(SingleQueenMateOrdering, KingOnTheKeySquareMatedAtOnce) {
  // The king stands on h8, the key square: Qg7 mates.
  TRootBoard root("7k/5K2/8/8/8/8/8/6Q1 w", 9);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  UseKeySquare(root.get(), Sq("h8"), false);
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(root.get(), moves);
  EXPECT_TRUE(OrderWhiteMovesForSingleQueenMate(root.get(), n, moves, Sq("h8")));
  UseKeySquare(root.get(), Sq("a1"), false);
  EXPECT_FALSE(OrderWhiteMovesForSingleQueenMate(root.get(), n, moves, Sq("a1"))) << "the king is off the key square";
}

TEST(SingleQueenMateOrdering, BlackRepliesKingMovesAwayFirst) {
  // Black: Kd5 and a pawn h5 that can step.
  TRootBoard root("8/8/8/3k3p/8/8/8/K5Q1 b", 8);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  TMove replies[MAX_MOVES];
  int n = ListBlackRepliesOfSide(root.get(), replies);
  UseKeySquare(root.get(), Sq("a8"), false);
  EXPECT_EQ(OrderBlackRepliesForSingleQueenMate(root.get(), n, replies, Sq("a8")), -1) << "a pawn move, variant clear";
  UseKeySquare(root.get(), Sq("a8"), true);
  n = ListBlackRepliesOfSide(root.get(), replies);
  const int kept = OrderBlackRepliesForSingleQueenMate(root.get(), n, replies, Sq("a8"));
  ASSERT_GT(kept, 1);
  for (int i = 1; i < kept; ++i) EXPECT_LE(replies[i - 1].m_ucExtra, replies[i].m_ucExtra) << i;
  EXPECT_EQ(replies[0].m_ucTo, Sq("h4")) << "the pawn step goes farthest from a8: " << movetest::MoveText(replies[0]);
  // White without queen and pawns: the node is given up.
  TRootBoard rook("8/8/8/3k4/8/8/8/K5R1 b", 8);
  ASSERT_TRUE(rook.IsSetUp());
  n = ListBlackRepliesOfSide(rook.get(), replies);
  EXPECT_EQ(OrderBlackRepliesForSingleQueenMate(rook.get(), n, replies, Sq("a8")), -1);
}

TEST(SingleQueenMateOrdering, BlackNodeOnMateAndStalemate) {
  struct {
    const char* fen;
    int expected;
    const char* why;
  } const cases[] = {{"7k/5KQ1/8/8/8/8/8/8 b", 1, "checkmated"}, {"7k/5K2/6Q1/8/8/8/8/8 b", 0, "stalemated"}};
  for (const auto& c : cases) {
    for (const int plies : {2, 6}) {
      TRootBoard root(c.fen, plies);
      ASSERT_TRUE(root.IsSetUp()) << c.fen;
      UseSearchLayerHooks(root.get());
      UseKeySquare(root.get(), Sq("h8"), false);
      EXPECT_EQ(CheckSingleQueenMateSquares(root.get(), 0), c.expected) << c.why << " at " << plies << ": " << c.fen;
    }
  }
}

// After the reply the Black king must still be able to reach the key square
// in the Black moves left: with 4 plies the reply leaves it one, so the only
// reply Kh7, two steps from h5, is out of reach, although White mates it at
// once elsewhere (Qg7).
TEST(SingleQueenMateOrdering, BlackNodeGivesUpAKingOutOfReach) {
  TRootBoard root("7k/5K2/8/6Q1/8/8/8/8 b", 4);
  ASSERT_TRUE(root.IsSetUp());
  UseSearchLayerHooks(root.get());
  UseKeySquare(root.get(), Sq("h5"), false);
  EXPECT_EQ(CheckSingleQueenMateSquares(root.get(), 0), 255);
  // One more move and h5 is within reach: the mate counts.
  TRootBoard longer("7k/5K2/8/6Q1/8/8/8/8 b", 6);
  ASSERT_TRUE(longer.IsSetUp());
  UseSearchLayerHooks(longer.get());
  UseKeySquare(longer.get(), Sq("h5"), false);
  EXPECT_EQ(CheckSingleQueenMateSquares(longer.get(), 0), 1);
}

// With the orders in place, every mate the search claims is a mate (the
// orders give nodes up, they never drop a reply of a node they keep).
TEST(SingleQueenMateOrdering, EveryMateClaimedUnderTheOrdersIsAMate) {
  matepos::TMatePositionSource source(4167, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int claimed = 0;
  for (int i = 0; i < 300; ++i) {
    TChessboard* b = source.Next(root, 3 + 2 * (i % 2));
    UseKeySquare(b, i % 3 == 0 ? 0xFF : b->BlackKingSquare(), i % 3 == 0);
    b->m_uiSpecialHeuristics = SH_SINGLEQUEENMATE;
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    if (PrecheckNodeWithRegistersAndStore(b, 0) != 1) continue;
    ++claimed;
    ASSERT_TRUE(materef::WhiteMatesWithin(b, b->m_usPliesLeft)) << matepos::Describe(b);
  }
  EXPECT_GT(claimed, 0);
}

TEST(SingleQueenMateOrdering, OrdersLeaveTheBoardAsTheyFoundIt) {
  TRandomPositions positions(4167);
  TRandomPositionOptions options;
  options.minMen = 1;
  options.maxMen = 8;
  for (int i = 0; i < 80; ++i) {
    TRootBoard root;
    const bool white = i % 2 == 0;
    const std::string fen = positions.Next(*root.get(), white, options);
    root->m_usPliesLeft = static_cast<std::uint16_t>(white ? 7 : 6);
    UseSearchLayerHooks(root.get());
    UseKeySquare(root.get(), i % 64, (i / 2) % 2 == 1);
    unsigned char before[sizeof(TChessboard)];
    std::memcpy(before, root.get(), sizeof before);
    TMove moves[MAX_MOVES];
    if (white) {
      const int n = ListWhiteMovesOfSide(root.get(), moves);
      OrderWhiteMovesForSingleQueenMate(root.get(), n, moves, i % 64);
    } else {
      const int n = ListBlackRepliesOfSide(root.get(), moves);
      OrderBlackRepliesForSingleQueenMate(root.get(), n, moves, i % 64);
    }
    EXPECT_EQ(std::memcmp(before, root.get(), sizeof before), 0) << fen;
  }
}

}  // namespace
