// The layout of the list of moves made and the position-details labels and
// grouping of a cached tablebase answer.
#include "gui/moves_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "board/chessboard.h"
#include "gui/board_mouse.h"
#include "gui/main_window_painting.h"
#include "gui/window_state.h"
#include "shown_problem_fixture.h"

namespace {

TEST(MovesLayout, ShortListsUseTallRowsAndShowEverything) {
  const TMovesLayout layout = LayoutMovesList(24, 20, 4);
  EXPECT_EQ(layout.m_nRowHeight, 25);
  EXPECT_EQ(layout.m_nHidden, 0);
  EXPECT_EQ(layout.m_nRedoShown, 4);
  EXPECT_EQ(layout.m_nFirstIndex, 0);
  EXPECT_EQ(layout.m_nLastRow, 11);
  EXPECT_EQ(layout.m_nLastColumn, 1);
  EXPECT_EQ(LayoutMovesList(25, 25, 0).m_nRowHeight, 16);
}

TEST(MovesLayout, ThirtyMadeAndThirtyToReplay) {
  // N = 60: eight replayable plies at the far end are left out, 42 cells
  // are shown from ply 10 on.
  const TMovesLayout layout = LayoutMovesList(60, 30, 30);
  EXPECT_EQ(layout.m_nHidden, 8);
  EXPECT_EQ(layout.m_nRedoShown, 22);
  EXPECT_EQ(layout.m_nShift, -8);
  EXPECT_EQ(layout.m_nFirstIndex, 18);
  EXPECT_EQ(layout.m_nFirstIndex + layout.m_nShift, 10);
  EXPECT_EQ(layout.m_nRowHeight, 16);
  EXPECT_EQ(layout.m_nLastRow, 20);
  EXPECT_EQ(layout.m_nLastColumn, 1);
}

TEST(MovesLayout, OddListFillsTheLastRow) {
  // N = 43 with cap 41: one replayable ply is left out and the 42 cells fill
  // 21 rows exactly.
  const TMovesLayout layout = LayoutMovesList(43, 3, 40);
  EXPECT_EQ(layout.m_nHidden, 1);
  EXPECT_EQ(layout.m_nRedoShown, 39);
  EXPECT_EQ(layout.m_nCap, 42);
  EXPECT_EQ(layout.m_nFirstIndex, 1);
  EXPECT_EQ(layout.m_nLastRow, 20);
  EXPECT_EQ(layout.m_nLastColumn, 1);
}

TChessboard BoardWithPlies(std::uint16_t plies) {
  TChessboard board;
  board.m_usPliesLeft = plies;
  board.m_ucSquares[SquareAt(4, 0)] = WHITE_KING;
  board.m_ucSquares[SquareAt(4, 7)] = BLACK_KING;
  return board;
}

TEST(DetailLabels, RegisterAndTablebaseKeys) {
  const TChessboard five = BoardWithPlies(5);
  EXPECT_EQ(RegisterDetailLabel(3, &five, true).m_sText, "#3");
  EXPECT_EQ(RegisterDetailLabel(3, &five, true).m_uColour, 0x0AAB2Au);
  EXPECT_EQ(RegisterDetailLabel(4, &five, true).m_uColour, 0x8A3F33u);  // 7 plies exceed 5
  EXPECT_EQ(RegisterDetailLabel(0, &five, true).m_sText, "Draw");
  EXPECT_EQ(RegisterDetailLabel(-0x8000, &five, true).m_sText, "n.a.");
  EXPECT_EQ(RegisterDetailLabel(-2, &five, true).m_sText, "L#2");
  const TChessboard three = BoardWithPlies(3);
  const TDetailLabel five5 = TablebaseDetailLabel(5, &three);
  EXPECT_EQ(five5.m_sText, "#3");
  EXPECT_EQ(five5.m_uColour, 0x8A3F33u);
  EXPECT_EQ(TablebaseDetailLabel(-5, &three).m_sText, "L#3");
  EXPECT_EQ(TablebaseDetailLabel(0x7FFF, &three).m_sText, "Win");
  EXPECT_EQ(TablebaseDetailLabel(-0x7FFF, &three).m_sText, "Lose");
  EXPECT_EQ(TablebaseDetailLabel(0, &three).m_sText, "Draw");
}

// One record: the move, a category byte and the distance in plies.
std::vector<std::uint8_t> Entry(std::initializer_list<std::tuple<int, int, int, int>> records) {
  std::vector<std::uint8_t> bytes(2 + 8 * records.size());
  const std::int16_t count = static_cast<std::int16_t>(records.size());
  std::memcpy(bytes.data(), &count, 2);
  std::size_t i = 2;
  for (const auto& [from, to, category, distance] : records) {
    bytes[i] = static_cast<std::uint8_t>(from);
    bytes[i + 1] = static_cast<std::uint8_t>(to);
    bytes[i + 4] = static_cast<std::uint8_t>(static_cast<std::int8_t>(category));
    const std::int16_t d = static_cast<std::int16_t>(distance);
    std::memcpy(&bytes[i + 5], &d, 2);
    i += 8;
  }
  return bytes;
}

TEST(GroupTablebaseMoves, KeysFromTheSideToMove) {
  TChessboard white = BoardWithPlies(3);
  std::map<std::int16_t, std::vector<TGroupedMove>> map;
  EXPECT_FALSE(GroupTablebaseMoves(nullptr, map, &white));
  // White to move: a reply distance of -4 gives the key 5 ("#3"); an even
  // key is raised to odd; a won position without distance gives -0x7FFF.
  const auto entry = Entry({{4, 12, -2, -4}, {4, 3, -2, -6}, {4, 5, 2, -0x8000}, {4, 11, 0, 0}});
  ASSERT_TRUE(GroupTablebaseMoves(entry.data(), map, &white));
  ASSERT_EQ(map.count(5), 1u);
  EXPECT_EQ(map[5].front().m_sText, "Ke1-e2");
  EXPECT_EQ(TablebaseDetailLabel(5, &white).m_sText, "#3");
  EXPECT_EQ(map.count(7), 1u);
  EXPECT_EQ(map.count(-0x7FFF), 1u);
  EXPECT_EQ(map.count(0), 1u);
  // Black to move keeps the distance as it is.
  TChessboard black = BoardWithPlies(2);
  map.clear();
  const auto blackEntry = Entry({{60, 52, 1, 6}, {60, 59, -1, -0x8000}});
  ASSERT_TRUE(GroupTablebaseMoves(blackEntry.data(), map, &black));
  EXPECT_EQ(map.count(6), 1u);
  EXPECT_EQ(map.count(-0x7FFF), 1u);
  // A negative count is no answer.
  std::vector<std::uint8_t> bad(2);
  const std::int16_t negative = -1;
  std::memcpy(bad.data(), &negative, 2);
  EXPECT_FALSE(GroupTablebaseMoves(bad.data(), map, &black));
}

}  // namespace

namespace {

// The list of moves made as the painter leaves it for the mouse handlers.
class MovesList : public ShownProblemTest {
 protected:
  static void Paint() {
    QImage image(640, 557, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintMainWindow(painter, image.rect());
  }
};

TEST_F(MovesList, AtTheStartOnlyTheMarkerIsDrawn) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  Paint();
  TRect marker;
  SetRectFromSize(marker, 607, 131, 16, 16);
  EXPECT_FALSE(RectsDiffer(MovesPanel().m_MainVariantMarker, marker));
  for (const std::string& comment : MovesPanel().m_aCellComments) EXPECT_TRUE(comment.empty());
  EXPECT_TRUE(MovesPanel().m_mapHintCellNames.empty());
}

TEST_F(MovesList, MovesFollowingTheVariantsCarryTheirCommentsAndBranches) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  problem->m_mapVariants["Main variant"] =
      TVariant{"Main variant", {TVariantMove{MakeMove(8, 48), "Ra2-a7", "the key"}, {MakeMove(60, 59), "Ke8-d8", ""}}};
  problem->m_mapVariants["Try"] = TVariant{"Try", {TVariantMove{MakeMove(4, 12), "Ke1-e2", ""}}};
  ASSERT_TRUE(PlayMoveOnShownBoard(8, 48, 0));
  Paint();
  // One move made: the first row, its comment from the main variant.
  EXPECT_EQ(MovesPanel().m_usLastRow, 0);
  EXPECT_EQ(MovesPanel().m_usLastColumn, 0);
  EXPECT_EQ(MovesPanel().m_usRowHeight, 25);
  EXPECT_EQ(MovesPanel().m_aCellComments[0], "the key");
  EXPECT_EQ(MovesPanel().m_aMoveCellTooltips[0].m_sText, "the key");
  EXPECT_EQ(PanelTooltipAt(480, 140), "the key");
  // The try leaves the line at the first move: a marker left of its cell.
  ASSERT_EQ(MovesPanel().m_mapHintCellNames.size(), 1u);
  EXPECT_EQ(MovesPanel().m_mapHintCellNames.begin()->second, (std::set<std::string>{"Try"}));
  const TRect hint = MovesPanel().m_mapHintCellNames.begin()->first;
  std::set<std::string> texts;
  ASSERT_TRUE(HitTestHintCells(hint.left, hint.top, texts));
  EXPECT_EQ(PickNextHintText(texts), "Try");
  // The marker follows the main variant while the line does.
  EXPECT_EQ(MovesPanel().m_MainVariantMarker.top, 131);
}

TEST_F(MovesList, MarksAfterTheLastMoveMade) {
  struct TCase {
    const char* fen;
    int from, to;
    const char* last;   // the mark as the last cell
    const char* inner;  // the mark further up the list
  };
  const TCase cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 7, 63, "x", "+"},        // Rh1-h8 mate
      {"4k3/8/8/8/4B3/8/8/K3R3 w - - 0 1", 28, 42, "++", "++"},  // Be4-c6 double check
      {"k7/2K5/8/8/1Q6/8/8/8 w - - 0 1", 25, 41, "=", ""},       // Qb4-b6 stalemate
      {"4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 8, 16, "", ""},         // a quiet move
  };
  for (const TCase& c : cases) {
    ResetWindowState();
    Show(MakeFenProblem(1, c.fen, 2));
    ASSERT_TRUE(PlayMoveOnShownBoard(c.from, c.to, 0)) << c.fen;
    EXPECT_EQ(MadeMoveSuffix(g_ShownBoard, true, false), c.last) << c.fen;
    EXPECT_EQ(MadeMoveSuffix(g_ShownBoard, false, false), c.inner) << c.fen;
  }
  // While the problem is busy a mate is only a check.
  Show(MakeFenProblem(2, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 1));
  ASSERT_TRUE(PlayMoveOnShownBoard(7, 63, 0));
  EXPECT_EQ(MadeMoveSuffix(g_ShownBoard, true, true), "+");
}

}  // namespace
