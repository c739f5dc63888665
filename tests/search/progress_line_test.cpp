/*
 * Checks the cap on progress moves, and the text and move items read from a chain of boards. The
 * fixture sets up a root, and each move copies the last board into its child slot, links it to its
 * parent and is made there. The formatter and the item builder are then handed a single board and
 * get the line through those parent links.
 */
#include "search/progress_line.h"

#include <gtest/gtest.h>

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "test_positions.h"

namespace {

struct Line {
  TChessboard root{true};
  TChessboard* last = &root;

  explicit Line(const char* fen, int plies) {
    EXPECT_TRUE(SetUpPosition(root, fen, plies));
    root.m_pSearchContext->m_State->m_Line.m_pRootNode = &root;
  }
  ~Line() { FreeSearchContext(&root); }

  void Play(int from, int to) {
    TChessboard* child = ChildSlotOf(last);
    *child = *last;
    // The copy has just overwritten the child's parent pointer with the one held by last, so the
    // link must be set after it.
    child->m_pParent = last;
    TMove move = MakeMove(from, to);
    const auto made = last->IsWhiteToMove() ? MakeWhiteMove(child, move) : MakeBlackMove(child, move, false);
    ASSERT_EQ(made, 1);
    last = child;
  }
};

TEST(ProgressLine, MoveCapFollowsTheRootPlies) {
  EXPECT_EQ(MaxProgressMoves(40), 24);
  EXPECT_EQ(MaxProgressMoves(41), 48);
  EXPECT_EQ(MaxProgressMoves(140), 144);
  EXPECT_EQ(MaxProgressMoves(141), 288);
}

TEST(ProgressLine, RootBoardHasNoMovesAndNoItems) {
  Line line("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 7);
  line.root.m_uiSpecialHeuristics = 0x204;
  // The three stale items show that the builder empties the vector it is given.
  std::vector<TProgressItem> items(3);
  EXPECT_EQ(BuildCurrentVariationItems(&line.root, items), 0x204u);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(FormatProgressLine(&line.root), "Pass 1SH:204h, 0.0% 0" + std::string(13, ' ') + "\r");
}

TEST(ProgressLine, LineFromTheRootDownWithNumbersBeforeEverySecondMove) {
  Line line("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 7);
  line.Play(12, 28);  // e2-e4
  line.Play(52, 36);  // e7-e5
  line.Play(6, 21);   // Ng1-f3
  // The line is read from the board's parent upward: the last move is not shown.
  const std::string text = FormatProgressLine(line.last);
  EXPECT_EQ(text.rfind("Pass 1, 7. ", 0), 0u) << text;
  EXPECT_NE(text.find("e2-e4, e7-e5, 0.0% 0"), std::string::npos) << text;

  std::vector<TProgressItem> items;
  EXPECT_EQ(BuildCurrentVariationItems(line.last, items), 0u);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(MovesEqual(items[0].m_Move, MakeMove(12, 28)));
  EXPECT_EQ(items[0].m_usPliesBefore, 7);
  EXPECT_EQ(items[1].m_usPliesBefore, 6);
  // The squares are those after the item's own move: e7-e5 has put the pawn on 36 and left 52
  // empty.
  EXPECT_EQ(items[1].m_ucSquares[36], BLACK_PAWN);
  EXPECT_EQ(items[1].m_ucSquares[52], EMPTY);
}

}  // namespace
