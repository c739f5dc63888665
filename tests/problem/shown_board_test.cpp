// The position tests and move checks the interface uses around a shown
// board: initial position, the user's moves, checks, mates and their
// rating, and the progress data of a running search.

#include <gtest/gtest.h>

#include <cstring>

#include "board/board_summary.h"
#include "board/search_context.h"
#include "move_test_helpers.h"
#include "problem/check_state.h"
#include "problem/fen.h"
#include "problem/mate_rating.h"
#include "problem/position_legality.h"
#include "problem/search_progress_view.h"
#include "problem/shown_board_moves.h"

namespace {

using movetest::ParseMove;
using movetest::Sq;
using movetest::TRootBoard;

TEST(ShownBoard, InitialPositionOnAnEmptyBoard) {
  TRootBoard board;
  SetInitialPosition(board.get());
  EXPECT_EQ(GetFenString(board.get(), true), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
  EXPECT_EQ(board->WhiteKingSquare(), Sq("e1"));
  EXPECT_EQ(board->BlackKingSquare(), Sq("e8"));
  EXPECT_EQ(board->m_cWhiteKingChecker, CHECKER_NONE);
  EXPECT_EQ(board->m_cBlackKingChecker, CHECKER_NONE);
  EXPECT_TRUE(CheckPositionLegality(board.get(), true));
  EXPECT_EQ(board->m_ucFigureCounts[FC_WHITE_PAWNS], 8);
  EXPECT_TRUE(board->m_bWhiteListsValid);
}

struct TMoveCase {
  const char* m_pPosition;
  int m_iPlies;
  const char* m_pMove;
  int m_iPromotion;
  bool m_bMade;
  const char* m_pAfter;  // placement after the move when made
};

const TMoveCase kMoveCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5, "e2e4", 0, true,
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5, "e7e5", 0, false, nullptr},  // not White's man
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5, "e2e5", 0, false, nullptr},  // not a move of the pawn
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5, "e3e4", 0, false, nullptr},  // nothing there
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b", 4, "e7e5", 0, true,
     "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b", 4, "e2e4", 0, false, nullptr},  // not Black's man
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b", 0, "e7e5", 0, false, nullptr},  // no ply left
    {"4k3/1P6/8/8/8/8/8/4K3 w", 1, "b7b8", 0, false, nullptr},                        // a promotion needs its kind
    {"4k3/1P6/8/8/8/8/8/4K3 w", 1, "b7b8", KIND_ROOK, true, "1R2k3/8/8/8/8/8/8/4K3"},
    {"4k3/8/8/8/8/8/8/r2BK3 w", 3, "d1e2", 0, false, nullptr},  // the bishop is pinned
    {"4k3/8/8/8/8/8/8/4K2r w", 3, "e1e2", 0, true, "4k3/8/8/8/8/8/4K3/7r"},
    {"4k3/8/8/8/8/8/8/4K2r w", 3, "e1f1", 0, false, nullptr},  // into check
};

TEST(ShownBoard, TryMakeMoveOnBoardChecksAgainstTheGeneratedMoves) {
  for (const TMoveCase& c : kMoveCases) {
    TRootBoard board(c.m_pPosition, c.m_iPlies);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pPosition;
    board->m_usPliesLeft = board->m_usRootPlies = static_cast<std::uint16_t>(c.m_iPlies);
    const TChessboard before = *board.get();
    TMove move = ParseMove(c.m_pMove);
    move.m_ucPromotion = static_cast<std::uint8_t>(c.m_iPromotion);
    EXPECT_EQ(TryMakeMoveOnBoard(board.get(), move), c.m_bMade) << c.m_pPosition << ' ' << c.m_pMove;
    EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before)) << "the board itself never changes";
    if (c.m_bMade) {
      const TChessboard* child = ChildSlotOf(board.get());
      EXPECT_EQ(child->m_pParent, board.get());
      EXPECT_EQ(child->m_usPliesLeft, c.m_iPlies - 1);
      EXPECT_EQ(GetFenString(child, true), c.m_pAfter) << c.m_pMove;
    }
  }
}

TEST(ShownBoard, TryMakeMoveOnBoardRefusesSquaresOffTheBoard) {
  TRootBoard board("4k3/8/8/8/8/8/8/4K3 w", 3);
  EXPECT_FALSE(TryMakeMoveOnBoard(board.get(), MakeMove(4, 64)));
  EXPECT_FALSE(TryMakeMoveOnBoard(board.get(), MakeMove(200, 12)));
}

// A set-up position may lack a king: no move is made on it (the rules
// would look for the king off the board).
TEST(ShownBoard, TryMakeMoveOnBoardRefusesABoardWithoutAKing) {
  TRootBoard board("4k3/8/8/8/8/8/8/R3K3 w", 3);
  ASSERT_TRUE(TryMakeMoveOnBoard(board.get(), MakeMove(0, 8)));
  board->m_ucSquares[60] = EMPTY;  // the Black king taken off, as setup does
  EXPECT_FALSE(TryMakeMoveOnBoard(board.get(), MakeMove(0, 8)));
  board->m_ucSquares[60] = BLACK_KING;
  board->m_ucSquares[4] = EMPTY;
  EXPECT_FALSE(TryMakeMoveOnBoard(board.get(), MakeMove(0, 8)));
}

TEST(ShownBoard, CountLineBoardsWalksTheParents) {
  EXPECT_EQ(CountLineBoards(nullptr), 0);
  TRootBoard board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 9);
  EXPECT_EQ(CountLineBoards(board.get()), 1);
  ASSERT_TRUE(TryMakeMoveOnBoard(board.get(), ParseMove("d2d4")));
  TChessboard* child = ChildSlotOf(board.get());
  ASSERT_TRUE(TryMakeMoveOnBoard(child, ParseMove("d7d5")));
  EXPECT_EQ(CountLineBoards(ChildSlotOf(child)), 3);
}

TEST(CheckState, UpdateChecksAndCheckState) {
  const struct {
    const char* m_pPosition;
    bool m_bConsistent;
    int m_iWhiteChecker, m_iBlackChecker, m_iState;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w", true, -1, -1, 0},
      {"4k3/8/8/8/8/8/8/4K2r w", true, Sq("h1"), -1, 1},
      {"4k3/8/3N4/8/8/8/8/4R1K1 b", true, -1, CHECKER_DOUBLE, 2},
      {"4k3/8/8/8/8/8/8/4R1K1 w", true, -1, Sq("e1"), 0},  // White to move: its own king is not in check
  };
  for (const auto& c : cases) {
    TRootBoard board(c.m_pPosition);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pPosition;
    board->m_cWhiteKingChecker = board->m_cBlackKingChecker = 17;
    EXPECT_EQ(UpdateChecksAndKingEdgeDistance(board.get()), c.m_bConsistent);
    EXPECT_EQ(board->m_cWhiteKingChecker, c.m_iWhiteChecker) << c.m_pPosition;
    EXPECT_EQ(board->m_cBlackKingChecker, c.m_iBlackChecker) << c.m_pPosition;
    EXPECT_EQ(GetCheckState(board.get()), c.m_iState) << c.m_pPosition;
  }
}

TEST(CheckState, BothKingsAttackedIsRefusedAndTheEdgeDistanceKept) {
  TRootBoard board("8/8/8/3k4/8/8/8/4K3 w");
  ASSERT_TRUE(board.IsSetUp());
  PutFigure(board.get(), Sq("d1"), BLACK_ROOK);
  PutFigure(board.get(), Sq("d8"), WHITE_ROOK);
  board->m_usStateFlags = static_cast<std::uint16_t>(board->m_usStateFlags & ~SF_EDGE_DISTANCE);
  EXPECT_FALSE(UpdateChecksAndKingEdgeDistance(board.get()));
  EXPECT_EQ(board->EdgeDistanceOfBlackKing(), 0);  // not updated on refusal
  board->m_ucSquares[Sq("d1")] = EMPTY;
  EXPECT_TRUE(UpdateChecksAndKingEdgeDistance(board.get()));
  EXPECT_EQ(board->EdgeDistanceOfBlackKing(), 3);
}

struct TMateCase {
  const char* m_pPosition;
  int m_iPlies;
  int m_iResult;  // IsCheckmate with detail
};

const TMateCase kMateCases[] = {
    // Back-rank mate; f8 covered by the rook and the bishop: plain.
    {"4R1k1/5ppp/8/8/8/B7/8/6K1 b", 4, 1},
    // The same pure, with a passive pawn and king: model.
    {"4R1k1/5ppp/8/8/8/8/P7/6K1 b", 4, 2},
    // Pure, the h1 rook pins the knight that could cover g8: ideal.
    {"4R2k/6p1/6Kn/8/8/8/8/7R b", 4, 3},
    // Without the pinning rook the knight interposes: no mate.
    {"4R2k/6p1/6Kn/8/8/8/8/8 b", 4, 0},
    // Stalemate is no mate.
    {"k7/8/1Q6/8/8/8/8/7K b", 4, 0},
    // Check with an answer.
    {"4k3/8/8/8/8/8/8/4R1K1 b", 4, 0},
    // White mated on its back rank; White's own evasions are tried.
    {"4k3/8/8/8/8/8/6PP/4r2K w", 5, 1},
    {"4k3/8/8/8/8/8/6P1/4r2K w", 5, 0},
};

TEST(CheckState, IsCheckmateAndItsRating) {
  for (const TMateCase& c : kMateCases) {
    TRootBoard board(c.m_pPosition, c.m_iPlies);
    ASSERT_TRUE(board.IsSetUp()) << c.m_pPosition;
    const TChessboard before = *board.get();
    EXPECT_EQ(IsCheckmate(board.get(), true), c.m_iResult) << c.m_pPosition;
    EXPECT_EQ(IsCheckmate(board.get(), false), c.m_iResult == 0 ? 0 : 1) << c.m_pPosition;
    EXPECT_EQ(0, std::memcmp(&before, board.get(), sizeof before)) << c.m_pPosition;
  }
}

TEST(MateRating, EveryManCoveringTheFieldIsIdealAndDoubleCheckIsModelAtMost) {
  // Qg7 and the king on f6: g8, h7 by the queen, g7 by the king. Ideal by cover alone.
  TRootBoard ideal("7k/6Q1/5K2/8/8/8/8/8 b", 4);
  ASSERT_TRUE(ideal.IsSetUp());
  EXPECT_EQ(RateMate(ideal.get()), 2);
  // Double check by rook and knight; the White king takes no part: model.
  TRootBoard doubleCheck("3R3k/5Npp/8/8/8/8/8/6K1 b", 4);
  ASSERT_TRUE(doubleCheck.IsSetUp());
  ASSERT_EQ(doubleCheck->m_cBlackKingChecker, CHECKER_DOUBLE);
  EXPECT_EQ(RateMate(doubleCheck.get()), 1);
  EXPECT_EQ(IsCheckmate(doubleCheck.get(), true), 2);
}

TEST(MateRating, FindPinnedBlackPiece) {
  TRootBoard board("4k3/4n3/8/8/8/8/4R3/B3K2Q b", 4);
  ASSERT_TRUE(board.IsSetUp());
  EXPECT_EQ(FindPinnedBlackPiece(board.get(), Sq("e2")), Sq("e7"));  // rook pins the knight on the file
  EXPECT_EQ(FindPinnedBlackPiece(board.get(), Sq("a1")), 0);         // bishop not on a line with the king
  EXPECT_EQ(FindPinnedBlackPiece(board.get(), Sq("h1")), 0);         // nor the queen
  TRootBoard bishopPin("4k3/3b4/8/1B6/8/8/8/4K3 b", 4);
  EXPECT_EQ(FindPinnedBlackPiece(bishopPin.get(), Sq("b5")), 0);  // a bishop on its own diagonal is no pinned man
  TRootBoard knightPin("4k3/3n4/8/1B6/8/8/8/4K3 b", 4);
  EXPECT_EQ(FindPinnedBlackPiece(knightPin.get(), Sq("b5")), Sq("d7"));
  TRootBoard rookOnDiagonal("4k3/3r4/8/1B6/8/8/8/4K3 b", 4);
  EXPECT_EQ(FindPinnedBlackPiece(rookOnDiagonal.get(), Sq("b5")), Sq("d7"));
  TRootBoard twoMen("4k3/3n4/2p5/1B6/8/8/8/4K3 b", 4);
  EXPECT_EQ(FindPinnedBlackPiece(twoMen.get(), Sq("b5")), 0);  // c6 is first, d7 stands between
  TRootBoard whiteBetween("4k3/3N4/8/1B6/8/8/8/4K3 b", 4);
  EXPECT_EQ(FindPinnedBlackPiece(whiteBetween.get(), Sq("b5")), 0);
  TRootBoard nothingBetween("4k3/8/8/1B6/8/8/8/4K3 b", 4);
  EXPECT_EQ(FindPinnedBlackPiece(nothingBetween.get(), Sq("b5")), 0);
}

TEST(SearchProgressView, ActiveHeuristicBitsClimbOutOfAProbe) {
  TRootBoard root("4k3/8/8/8/8/8/8/4K3 w", 9);
  root->m_uiSpecialHeuristics = 0x11;
  TChessboard* child = ChildSlotOf(root.get());
  *child = *root.get();
  child->m_pParent = root.get();
  child->m_usPliesLeft = 8;
  child->m_uiSpecialHeuristics = 0x22;
  TChessboard* grandchild = ChildSlotOf(child);
  *grandchild = *child;
  grandchild->m_pParent = child;
  grandchild->m_usPliesLeft = 7;
  grandchild->m_uiSpecialHeuristics = 0x33;

  EXPECT_EQ(GetActiveHeuristicBits(grandchild), 0x33u);
  // Inside a probe on a context of its own, the word of the board two plies up.
  TSearchContext* probe = CloneSearchContext(root->m_pSearchContext, grandchild);
  probe->m_State->m_Counters.m_ucQuickerMateNesting = 1;
  grandchild->m_pSearchContext = probe;
  EXPECT_EQ(GetActiveHeuristicBits(grandchild), 0x11u);
  // When the whole line is inside the probe, the last board reached.
  root->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 1;
  EXPECT_EQ(GetActiveHeuristicBits(grandchild), 0x11u);
  EXPECT_EQ(GetActiveHeuristicBits(child), 0x22u);  // no board two plies up
  root->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 0;
  delete probe;
}

TEST(SearchProgressView, PlyProgressReadsThePerPlyArrays) {
  TRootBoard root("4k3/8/8/8/8/8/8/4K3 w", 9);
  TSearchContext* context = root->m_pSearchContext;
  TMove moves[3] = {MakeMove(4, 12), MakeMove(4, 5), MakeMove(4, 3)};
  TSearchStatePlain& plain = context->m_State.m_Plain;
  plain.m_Line.m_ucPlyMoveIndex[9] = 2;
  plain.m_Line.m_ucPlyReportedMoveIndex[9] = 1;
  plain.m_Line.m_ucPlyMoveCount[9] = 3;
  plain.m_Line.m_pPlyMoveList[9] = moves;
  TPlyProgress progress;
  EXPECT_TRUE(GetPlyProgress(context, 9, progress));
  EXPECT_EQ(progress.m_ucMoveIndex, 2);
  EXPECT_EQ(progress.m_ucSecondByte, 1);
  EXPECT_EQ(progress.m_ucMoveCount, 3);
  EXPECT_EQ(progress.m_pMoveList, moves);
  // Ply 8 is followed by ply 9, which has a list.
  EXPECT_FALSE(GetPlyProgress(context, 8, progress));
  plain.m_Line.m_pPlyMoveList[NODE_STACK_SIZE - 1] = moves;
  EXPECT_TRUE(GetPlyProgress(context, NODE_STACK_SIZE - 1, progress));
  EXPECT_TRUE(GetPlyProgress(context, NODE_STACK_SIZE, progress));
  EXPECT_EQ(progress.m_pMoveList, nullptr);
  plain.m_Line.m_pPlyMoveList[9] = nullptr;
  plain.m_Line.m_pPlyMoveList[NODE_STACK_SIZE - 1] = nullptr;
}

}  // namespace
