// The board's square words against the board itself, and the two men counts
// against each other along lines of play with captures and promotions.

#include <gtest/gtest.h>

#include <vector>

#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/men_on_board.h"
#include "board/move_generators.h"
#include "board/perft.h"
#include "board/search_context.h"
#include "board/square_scans.h"
#include "move_test_helpers.h"

namespace {

using namespace board_geometry;

using movetest::Sq;

TEST(BoardGeometry, EdgeWordsMatchTheBoardsBorder) {
  int edgeSquares = 0, walked = 0;
  for (const int s : kAllSquares) {
    ++walked;
    const bool border = FileOf(s) == 0 || FileOf(s) == 7 || RankOf(s) == 0 || RankOf(s) == 7;
    EXPECT_EQ(IsEdgeSquare(s), border) << s;
    EXPECT_EQ(IsEdgeSquare(FileOf(s), RankOf(s)), border) << s;
    EXPECT_EQ(SquareEdgeDistance(s) == 0, border) << s;
    edgeSquares += border;
  }
  EXPECT_EQ(walked, 64);
  EXPECT_EQ(edgeSquares, 28);
  EXPECT_EQ(SquareEdgeDistance(Sq("d4")), 3);
  EXPECT_EQ(SquareEdgeDistance(Sq("b7")), 1);
  EXPECT_EQ(SquareEdgeDistance(Sq("c6")), 2);
  EXPECT_TRUE(IsEdgeCoordinate(kRank1) && IsEdgeCoordinate(kRank8));
  EXPECT_FALSE(IsEdgeCoordinate(kRank2) || IsEdgeCoordinate(kRank7));
  EXPECT_EQ(Sq("e2") + kStepNorth, Sq("e3"));
  EXPECT_EQ(Sq("e2") + kStepWest, Sq("d2"));
}

// The two readings of each line word differ only on one square with itself.
TEST(BoardGeometry, LineWordsAndTheSameSquare) {
  struct Case {
    const char *a, *b;
    bool diagonal, fileOrRank;
  } const cases[] = {
      {"a1", "h8", true, false}, {"c1", "h6", true, false},  {"e4", "e8", false, true},
      {"b3", "g3", false, true}, {"b1", "c3", false, false}, {"d4", "d4", false, false},
  };
  for (const Case& c : cases) {
    const int a = Sq(c.a), b = Sq(c.b);
    const bool same = a == b;
    EXPECT_EQ(OnOneDiagonal(a, b), c.diagonal) << c.a << c.b;
    EXPECT_EQ(OnOneDiagonalOrSame(a, b), c.diagonal || same) << c.a << c.b;
    EXPECT_EQ(OnOneFileOrRank(a, b), c.fileOrRank) << c.a << c.b;
    EXPECT_EQ(OnOneFileOrRankOrSame(a, b), c.fileOrRank || same) << c.a << c.b;
    EXPECT_EQ(OnOneLine(a, b), c.diagonal || c.fileOrRank) << c.a << c.b;
    EXPECT_EQ(AreAligned(a, b), c.diagonal || c.fileOrRank || same) << c.a << c.b;
    EXPECT_EQ(OnOneLine(a, b), !same && LineKind(a, b) != 0) << c.a << c.b;
  }
  // Collinear in the plane, not only along a line a man moves on.
  EXPECT_TRUE(AreCollinear(Sq("a1"), Sq("c2"), Sq("e3")));
  EXPECT_TRUE(AreCollinear(Sq("e1"), Sq("e4"), Sq("e8")));
  EXPECT_FALSE(AreCollinear(Sq("a1"), Sq("b2"), Sq("c4")));
}

void ExpectCountsAgree(TChessboard* board, int depth, int& boards) {
  ++boards;
  ASSERT_EQ(MenOnBoard(board), MenByFigureCounts(board));
  if (depth == 0) return;
  TMove moves[256];
  const int count = GenerateAllMoves(board, moves, 256);
  TChessboard* const child = ChildSlotOf(board);
  for (int i = 0; i < count; ++i) {
    *child = *board;
    child->m_pParent = board;
    const std::uint8_t made =
        board->IsWhiteToMove() ? MakeWhiteMove(child, moves[i]) : MakeBlackMove(child, moves[i], 0);
    if (made != 0) ExpectCountsAgree(child, depth - 1, boards);
  }
}

// Positions with captures, promotions and castling within three plies.
TEST(MenOnBoard, BothCountsAgreeThroughMakeMove) {
  for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
    TPerftRoot root;
    ASSERT_EQ(root.SetUp(fen), "");
    int boards = 0;
    ExpectCountsAgree(root.Board(), 3, boards);
    EXPECT_GT(boards, 1000) << fen;
  }
}

// A board being set up carries no counts: only the square count is right.
TEST(MenOnBoard, EmptyBoardWithAManCountsSquares) {
  TChessboard board;
  board.m_ucSquares[Sq("e4")] = WHITE_ROOK;
  EXPECT_EQ(MenOnBoard(&board), 1);
}

// The scans visit exactly the squares holding the men, in index order, on
// the first and last squares too.
TEST(SquareScans, VisitTheSquaresHoldingTheMenInOrder) {
  TChessboard board;
  for (const int s : {Sq("a1"), Sq("c3"), Sq("h8")}) board.m_ucSquares[s] = WHITE_ROOK;
  board.m_ucSquares[Sq("b2")] = WHITE_QUEEN;
  board.m_ucSquares[Sq("d4")] = BLACK_ROOK;
  std::vector<int> rooks, heavy, none;
  for (const int s : SquaresHolding(&board, WHITE_ROOK)) rooks.push_back(s);
  for (const int s : SquaresHolding(&board, WHITE_QUEEN, WHITE_ROOK)) heavy.push_back(s);
  for (const int s : SquaresHolding(&board, BLACK_KNIGHT)) none.push_back(s);
  EXPECT_EQ(rooks, (std::vector<int>{Sq("a1"), Sq("c3"), Sq("h8")}));
  EXPECT_EQ(heavy, (std::vector<int>{Sq("a1"), Sq("b2"), Sq("c3"), Sq("h8")}));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(FirstSquareHolding(&board, WHITE_QUEEN), Sq("b2"));
  EXPECT_EQ(FirstSquareHolding(&board, BLACK_KNIGHT), NO_SQUARE);
  EXPECT_EQ(SquaresHoldingCount(&board, WHITE_ROOK), 3);
}

}  // namespace
