// Whatever position a FEN may give, its moves fit the fixed move lists the
// root and the search nodes fill. The material rule bounds the men (at most
// nine queens, or ten rooks, a side); the most crowded positions it lets
// through stay well inside MAX_MOVES, while the ones it refuses would not.

#include <gtest/gtest.h>

#include <string>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_generators.h"
#include "board/perft.h"
#include "mate_hooks.h"
#include "problem/fen.h"
#include "search/root_results.h"

namespace {

// Far more room than any position can fill, so that a count past MAX_MOVES
// shows instead of writing past the end.
constexpr int ROOM = 4 * MAX_MOVES;

// Every generated move of the side's men, as the search nodes list them.
int CountSideMoves(const TChessboard& board, bool white) {
  TMove moves[ROOM];
  int count = 0;
  for (int square = 0; square < 64 && count + MAX_MOVES <= ROOM; ++square) {
    if (white && IsWhite(board.m_ucSquares[square]))
      count += GenerateWhiteFigureMoves(&board, square, moves + count);
    else if (!white && IsBlack(board.m_ucSquares[square]))
      count += GenerateBlackFigureMoves(&board, square, moves + count);
  }
  return count;
}

TEST(MoveListCapacity, TheMostCrowdedPositionsAFenMayGiveFitTheLists) {
  const struct {
    const char* m_pFen;
    bool m_bWhiteMen;  // the side whose men crowd the board
  } cases[] = {
      // The published maximum of legal moves: 218.
      {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", true},
      // The same for Black, colours and ranks swapped.
      {"Kbnn1kb1/PP1q4/q4q2/2q4q/4q3/1q4q1/3q4/r6r w - - 0 1", false},
      // Nine queens, two rooks, two bishops and knights each, spread for
      // the most moves a search for them found.
      {"1K1BB1Nk/1Q4RN/3Q4/R4Q2/2Q4Q/4Q3/1Q4Q1/3Q4 w", true},
      {"3r4/nq4q1/4q3/b1q4q/b4q2/n2q4/1r4q1/K1k1q3 w", false},
      // Eight pawns about to promote beside the officers.
      {"rnbqkbnr/PPPPPPPP/8/8/8/8/8/RNBQKBNR w", true},
  };
  for (const auto& c : cases) {
    TPerftRoot root;
    ASSERT_EQ(root.SetUp("4k3/8/8/8/8/8/8/4K3 w"), "");
    TChessboard* board = root.Board();
    ReadStartPositionFen(board, c.m_pFen);
    matehooks::TScopedHooks hooks(board, matehooks::NotKnownHooks());
    const int count = CountSideMoves(*board, c.m_bWhiteMen);
    EXPECT_LE(count, MAX_MOVES) << c.m_pFen;
    if (c.m_bWhiteMen) {
      TMove list[ROOM];
      EXPECT_LE(GenerateRootMoves(board, list), MAX_MOVES) << c.m_pFen;
    }
  }
  TPerftRoot root;
  ASSERT_EQ(root.SetUp("4k3/8/8/8/8/8/8/4K3 w"), "");
  ReadStartPositionFen(root.Board(), cases[0].m_pFen);
  matehooks::TScopedHooks hooks(root.Board(), matehooks::NotKnownHooks());
  EXPECT_EQ(PerftThroughMakeMove(root.Board(), 1), 218u);
}

// Without the material rule a FEN could hold more moves than the lists.
TEST(MoveListCapacity, PositionsBeyondTheListsAreRefused) {
  // Twenty-four queens round the edge.
  const std::string crowded = "kQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q5Q1/1QQQQQ1K w";
  TPerftRoot root;
  ASSERT_EQ(root.SetUp("4k3/8/8/8/8/8/8/4K3 w"), "");
  EXPECT_THROW(ReadStartPositionFen(root.Board(), crowded), TUnreachableMaterialError);
  // What it would have held: the board itself takes the squares.
  TChessboard board = *root.Board();
  ASSERT_TRUE(ReadFenPlacement(crowded.substr(0, crowded.find(' ')), board.m_ucSquares));
  EXPECT_GT(CountSideMoves(board, true), MAX_MOVES);
}

}  // namespace
