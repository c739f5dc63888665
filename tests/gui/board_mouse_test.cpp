// The mouse on the drawn board, through mouse events sent to the window's
// canvas: setup mode places, moves and removes men; outside it a legal move
// is played on the shown board and an illegal one is refused; a pawn
// promotes to the man of the quarter of the target square it is released
// on.
#include "gui/board_mouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <cstring>

#include "board/search_context.h"
#include "gui/board_geometry.h"
#include "gui/busy_state.h"
#include "gui/main_window.h"
#include "gui/moves_panel.h"
#include "gui/setup_mode.h"
#include "gui/window_state.h"
#include "problem/check_state.h"
#include "register/solved_positions_files.h"
#include "register/solved_positions_store.h"
#include "shown_problem_fixture.h"
#include "square_names.h"

namespace {

class BoardMouse : public ShownProblemTest {
 protected:
  // The window first: the state the fixture sets is the window's.
  void SetUp() override {
    m_pWindow = std::make_unique<TMainWindow>();
    m_pWindow->show();
    QApplication::processEvents();
    ShownProblemTest::SetUp();
  }
  void TearDown() override {
    m_pWindow.reset();
    ShownProblemTest::TearDown();
  }

  void Send(QEvent::Type type, int x, int y, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(x, y), m_pWindow->Canvas()->mapToGlobal(QPointF(x, y)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(m_pWindow->Canvas(), &event);
  }
  // A press at one point and the release at another.
  void Drag(int x1, int y1, int x2, int y2) {
    Send(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, x2, y2, Qt::LeftButton);
  }
  void Click(int x, int y) { Drag(x, y, x, y); }
  // The centre of a square's cell, or a point in one of its quarters.
  static TPixelPoint At(int square, int dx = 25, int dy = 25) {
    const TPixelPoint p = BoardCellOrigin(FileOf(square), RankOf(square), BoardView().m_bFlipped != 0);
    return {p.x + dx, p.y + dy};
  }
  void DragSquares(int from, int to, int dx = 25, int dy = 25) {
    const TPixelPoint a = At(from), b = At(to, dx, dy);
    Drag(a.x, a.y, b.x, b.y);
  }
  void ClickSquare(int square) {
    const TPixelPoint p = At(square);
    Click(p.x, p.y);
  }
  // A palette cell: column 0..5, White in the upper row.
  void ClickPalette(int column, bool white) { Click(430 + 32 * column + 16, white ? 44 : 71); }

  std::unique_ptr<TMainWindow> m_pWindow;
};

using namespace squarenames;

TEST_F(BoardMouse, SetupModePlacesMovesAndRemovesMen) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  WindowState().m_bPositionFixed = 0;
  TChessboard* board = problem->m_pStartBoard;
  ASSERT_FALSE(IsNotInSetupMode());

  // A White rook from the palette, then a click on d4 puts it there.
  ClickPalette(2, true);
  EXPECT_EQ(SetupPalette().m_HeldFigure, WHITE_ROOK);
  ClickSquare(d4);
  EXPECT_EQ(board->m_ucSquares[d4], WHITE_ROOK);
  EXPECT_EQ(board->m_ucFigureCounts[FC_WHITE_ROOKS], 1);  // the summary follows
  EXPECT_EQ(EditHistoryState().m_UndoStack.size(), 1u);
  EXPECT_TRUE(IsCurrentProblemChanged());

  // A Black knight dragged from the palette onto h8.
  const TPixelPoint h8Centre = At(h8);
  Drag(430 + 32 * 4 + 16, 71, h8Centre.x, h8Centre.y);
  EXPECT_EQ(board->m_ucSquares[h8], BLACK_KNIGHT);

  // Dragging a man moves it.
  DragSquares(d4, a1);
  EXPECT_EQ(board->m_ucSquares[d4], EMPTY);
  EXPECT_EQ(board->m_ucSquares[a1], WHITE_ROOK);

  // Releasing on the square where the button went down removes the man.
  ClickSquare(h8);
  EXPECT_EQ(board->m_ucSquares[h8], EMPTY);
  EXPECT_EQ(board->m_ucFigureCounts[FC_BLACK_KNIGHTS], 0);

  // Dropped on the help box, a man leaves the board too.
  const TPixelPoint from = At(a1);
  Drag(from.x, from.y, 500, 300);
  EXPECT_EQ(board->m_ucSquares[a1], EMPTY);
  EXPECT_EQ(EditHistoryState().m_UndoStack.size(), 5u);  // every edit can be undone

  UndoEdit();
  EXPECT_EQ(board->m_ucSquares[a1], WHITE_ROOK);
}

// Leaving setup mode ties the problem's solved-positions store to the edited
// position: what it knew of the position before is dropped, and a refused
// position is followed all the same.
TEST_F(BoardMouse, LeavingSetupModeGivesTheStoreTheNewStartPosition) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  TChessboard* board = problem->m_pStartBoard;
  TChessboardRegister<bool>& store = SolvedPositionsOf(problem);
  SetStartPosition(store, board, nullptr);
  const TChessboard before = *board;
  Insert(store, 3, &before, false, nullptr, false);
  ASSERT_EQ(LookupMate(store, 3, &before), TStoreAnswer::No);

  ASSERT_FALSE(ToggleSetupMode());  // entering
  ClickPalette(1, true);
  ClickSquare(d4);
  ASSERT_EQ(board->m_ucSquares[d4], WHITE_QUEEN);
  EXPECT_TRUE(ToggleSetupMode());  // leaving
  EXPECT_TRUE(IsNotInSetupMode());
  EXPECT_EQ(0, std::memcmp(store.m_ucStartPosition, board->m_ucSquares, 64));
  EXPECT_EQ(store.m_sStoreFilePath, SolvedPositionsFilePath(TChessboardId(board->m_ucSquares)));
  EXPECT_EQ(LookupMate(store, 3, &before), TStoreAnswer::Unknown);
  EXPECT_EQ(CountStoredEntries(store), 0u);

  // No Black king: the position is refused, the store follows it.
  ASSERT_FALSE(ToggleSetupMode());
  ClickSquare(e8);
  ASSERT_EQ(board->m_ucSquares[e8], EMPTY);
  m_vMessages.clear();
  EXPECT_FALSE(ToggleSetupMode());
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "Illegal number of kings.");
  EXPECT_TRUE(IsNotInSetupMode());
  EXPECT_EQ(0, std::memcmp(store.m_ucStartPosition, board->m_ucSquares, 64));
}

TEST_F(BoardMouse, PaletteManReleasedOnTheHelpBoxIsNotPlaced) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  WindowState().m_bPositionFixed = 0;
  const TChessboard before = *problem->m_pStartBoard;
  // Picked from the palette, then a click inside the help box; and a drag
  // from the palette that ends there.
  ClickPalette(1, true);
  Click(500, 300);
  Drag(430 + 32 * 3 + 16, 71, 436, 446);
  EXPECT_EQ(0, std::memcmp(&before, problem->m_pStartBoard, sizeof before));
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  EXPECT_FALSE(IsCurrentProblemChanged());
  // The man held is still placed by the next click on the board.
  ClickSquare(d4);
  EXPECT_EQ(problem->m_pStartBoard->m_ucSquares[d4], BLACK_BISHOP);
}

TEST_F(BoardMouse, SetupModeIsOffWhileThePositionIsFixed) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  ClickPalette(2, true);
  ClickSquare(d4);
  EXPECT_EQ(problem->m_pStartBoard->m_ucSquares[d4], EMPTY);
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
}

TEST_F(BoardMouse, LegalMoveIsPlayedOnTheShownBoard) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  TChessboard* start = problem->m_pStartBoard;
  DragSquares(a2, a7);
  ASSERT_NE(g_ShownBoard, start);
  EXPECT_EQ(g_ShownBoard->m_pParent, start);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[a7], WHITE_ROOK);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[a2], EMPTY);
  EXPECT_EQ(start->m_ucSquares[a2], WHITE_ROOK);  // the start position stays
  EXPECT_EQ(problem->m_pCurrentBoard, g_ShownBoard);
  EXPECT_EQ(BoardView().m_cSelectedSquare, -1);
  // Black's move by two clicks: select the king, then its target.
  ClickSquare(e8);
  EXPECT_EQ(BoardView().m_cSelectedSquare, e8);
  ClickSquare(57 + 2);  // d8
  EXPECT_EQ(g_ShownBoard->m_ucSquares[59], BLACK_KING);
  EXPECT_EQ(g_ShownBoard->m_pParent->m_pParent, start);
}

// A drag previews its move on the shown board's child slot; while the
// problem is busy the engine searches on that slot, so the preview leaves it
// alone then.
TEST_F(BoardMouse, DragPreviewTriesNoMoveOnTheEngineSlotWhileBusy) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  TChessboard* slot = ChildSlotOf(problem->m_pStartBoard);
  const TPixelPoint from = At(a2), idle = At(a5), busy = At(a7);
  Send(QEvent::MouseButtonPress, from.x, from.y, Qt::LeftButton);
  ASSERT_EQ(BoardView().m_cSelectedSquare, a2);
  Send(QEvent::MouseMove, idle.x, idle.y, Qt::NoButton);
  ASSERT_EQ(slot->m_ucSquares[a5], WHITE_ROOK);  // the preview's trial move
  SetCurrentProblemBusy(true);
  std::uint8_t before[64];
  std::memcpy(before, slot->m_ucSquares, sizeof before);
  Send(QEvent::MouseMove, busy.x, busy.y, Qt::NoButton);
  EXPECT_EQ(std::memcmp(before, slot->m_ucSquares, sizeof before), 0);
  EXPECT_EQ(BoardView().m_bHoverTargetIllegal, 0);
  SetCurrentProblemBusy(false);
}

// A move dropped on the start board while the problem is busy is refused
// before the start position is checked: the check rebuilds the summary the
// engine reads (a count it spoils for a moment is an illegal capture there).
TEST_F(BoardMouse, MoveDroppedWhileBusyLeavesTheStartBoardAlone) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  TChessboard* start = problem->m_pStartBoard;
  SetCurrentProblemBusy(true);
  // A count no rebuild would leave tells whether the summary was rebuilt.
  start->m_ucFigureCounts[FC_WHITE_ROOKS] = 7;
  DragSquares(a2, a7);
  EXPECT_EQ(start->m_ucFigureCounts[FC_WHITE_ROOKS], 7);
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(BoardView().m_cSelectedSquare, -1);
  SetCurrentProblemBusy(false);
  DragSquares(a2, a7);
  EXPECT_EQ(start->m_ucFigureCounts[FC_WHITE_ROOKS], 1);
  ASSERT_NE(g_ShownBoard, start);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[a7], WHITE_ROOK);
}

TEST_F(BoardMouse, IllegalMoveIsRefused) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  DragSquares(e1, e3);  // a king does not go two squares
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[e1], WHITE_KING);
  DragSquares(a2, b7);  // a rook does not go diagonally
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  DragSquares(e8, 59);  // not Black's turn: the Black king is not even picked up
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[e8], BLACK_KING);
}

// A move entered on the start board of a problem being solved is refused
// without touching the board: the solve searches on it, and the check of
// the start position before a first move recounts its men and clears its
// heuristics.
TEST_F(BoardMouse, AMoveOnTheBoardOfAProblemBeingSolvedLeavesTheBoardToTheSolve) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  TChessboard* start = problem->m_pStartBoard;
  // What a solve's root carries while it searches under heuristics.
  start->m_uiSpecialHeuristics = 0x12;
  start->m_usNodeFlags = NF_LIGHT_MATERIAL;
  const TChessboard solving = *start;
  SetCurrentProblemBusy(true);
  DragSquares(a2, a7);
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(start), static_cast<const void*>(&solving), sizeof solving), 0);
  EXPECT_EQ(start->m_uiSpecialHeuristics, 0x12u);
  SetCurrentProblemBusy(false);
}

TEST_F(BoardMouse, MateIsReportedInTheStatusLine) {
  Show(MakeFenProblem(1, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 1));
  DragSquares(7, h8);  // Rh1-h8 mate
  EXPECT_EQ(g_ShownBoard->m_ucSquares[h8], WHITE_ROOK);
  EXPECT_EQ(IsCheckmate(g_ShownBoard, false), 1);
  // Both men take part and no square of the king's field is covered twice.
  EXPECT_EQ(WindowState().m_sLastMoveStatus, " ideal mate");
  EXPECT_EQ(GetStatusText(), " ideal mate");
}

// After Black's reply the status line states a result only when the
// temporary register holds one for that position: a stored mate, or a
// stored no-mate for at least the plies that remain. An empty register, a
// shorter no-mate or a doubtful entry state nothing.
TEST_F(BoardMouse, StatusLineClaimsOnlyWhatTheRegisterHolds) {
  // A mate in five (White mates in time: K+R against K); after 1.Rh1-h2
  // Ka8-b8, seven plies remain and White has no mate at once.
  TChessProblem* problem = Show(MakeFenProblem(1, "k7/8/2K5/8/8/8/8/7R w - - 0 1", 5));
  TChessboard* start = problem->m_pStartBoard;
  auto playKeyAndReply = [&] {
    ShowBoard(start, false, false);
    EXPECT_TRUE(PlayMoveOnShownBoard(7, 15, 0));   // Rh1-h2
    EXPECT_TRUE(PlayMoveOnShownBoard(56, 57, 0));  // Ka8-b8
    EXPECT_EQ(g_ShownBoard->m_usPliesLeft, 7);
    return GetStatusText();
  };
  const auto noClaim = [](const std::string& text) {
    return text.find("no mate") == std::string::npos && text.find("Temp.reg.") == std::string::npos;
  };

  // An empty register knows nothing.
  EXPECT_TRUE(noClaim(playKeyAndReply())) << GetStatusText();
  TChessboard* reached = g_ShownBoard;
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem);
  reg.SetSlotCount(64);

  // An entry of another position, a doubtful entry and a no-mate for fewer
  // plies than remain prove nothing for this position and these plies.
  TChessboard other = *reached;
  other.m_ucSquares[0] = WHITE_KNIGHT;
  reg.Insert(7, &other, false);
  reg.InsertDoubtful(7, reached, reached->m_uiSpecialHeuristics, reached->m_iHeuristicsKey);
  reg.Insert(5, reached, false);
  ASSERT_GE(reg.GetElementsIn(), 2u);
  EXPECT_TRUE(noClaim(playKeyAndReply())) << GetStatusText();

  // A stored no-mate for the plies shown.
  reg.Insert(7, reached, false);
  EXPECT_EQ(playKeyAndReply(), "Temp.reg.: no mate in the current position with the given stipulaton (#4)");

  // A stored mate gives its length.
  reg.Clear(0, true);
  reg.SetSlotCount(64);
  reg.Insert(5, reached, true);
  EXPECT_EQ(playKeyAndReply(), "Temp.reg.: #3 (or less) in the current position");
  reg.Clear(0, true);
}

// The road a new user takes: the key and a reply of a #3 on an empty
// register, with White now mating at once; nothing may claim "no mate".
TEST_F(BoardMouse, KeyAndReplyOfAThreeMoverClaimNothingOnAnEmptyRegister) {
  TChessProblem* problem = Show(MakeFenProblem(1, "k7/8/2K5/8/8/8/8/7R w - - 0 1", 3));
  ASSERT_EQ(GetTemporaryRegister(problem).GetElementsIn(), 0u);
  EXPECT_TRUE(PlayMoveOnShownBoard(42, 41, 0));  // 1.Kc6-b6
  EXPECT_TRUE(PlayMoveOnShownBoard(56, 57, 0));  // 1...Ka8-b8, and 2.Rh1-h8 mates
  EXPECT_EQ(g_ShownBoard->m_usPliesLeft, 3);
  const std::string text = GetStatusText();
  EXPECT_EQ(text.find("no mate"), std::string::npos) << text;
  EXPECT_EQ(text.find("Temp.reg."), std::string::npos) << text;
}

TEST_F(BoardMouse, PromotionFollowsTheQuarterOfTheTargetSquare) {
  const std::pair<std::pair<int, int>, TFigureCode> quarters[] = {
      {{10, 10}, WHITE_QUEEN}, {{40, 10}, WHITE_ROOK}, {{10, 40}, WHITE_BISHOP}, {{40, 40}, WHITE_KNIGHT}};
  for (const auto& [point, promoted] : quarters) {
    ResetWindowState();
    Show(MakeFenProblem(1, "7k/P7/8/8/8/8/8/4K3 w - - 0 1", 3));
    DragSquares(a7, a8, point.first, point.second);
    EXPECT_EQ(g_ShownBoard->m_ucSquares[a8], promoted) << point.first << "," << point.second;
  }
}

TEST_F(BoardMouse, BlackKingInCheckAtTheStartRefusesMoves) {
  TChessProblem* problem = Show(MakeFenProblem(1, "R3k3/8/8/8/8/8/8/4K3 w - - 0 1", 2));
  DragSquares(e1, 3);
  EXPECT_EQ(g_ShownBoard, problem->m_pStartBoard);
  EXPECT_EQ(GetStatusText(), "Invalid position: Black king cannot be checked in starting position.");
}

TEST_F(BoardMouse, StipulationStaysBetweenOneAnd599Plies) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 295));
  WindowState().m_bPositionFixed = 0;
  EXPECT_TRUE(ChangeStipulation(10));
  EXPECT_EQ(problem->m_nPlies, 599);
  EXPECT_EQ(problem->m_pStartBoard->m_usRootPlies, 599);
  EXPECT_EQ(problem->m_pStartBoard->m_usPliesLeft, 599);
  EXPECT_TRUE(ChangeStipulation(-10));
  EXPECT_EQ(problem->m_nPlies, 579);
  SetDirectMateMoves(problem, 1);
  EXPECT_TRUE(ChangeStipulation(-1));
  EXPECT_EQ(problem->m_nPlies, 1);
  // Outside setup mode the tool says it is unavailable.
  WindowState().m_bPositionFixed = 1;
  m_vMessages.clear();
  EXPECT_FALSE(ChangeStipulation(1));
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Information");
  EXPECT_EQ(problem->m_nPlies, 1);
}

TEST_F(BoardMouse, HintTextsCycleAndStartOver) {
  TRect cell;
  SetRectCoords(cell, 461, 132, 474, 155);
  MovesPanel().m_mapHintCellNames[cell] = {"A", "B", "C"};
  std::set<std::string> texts;
  EXPECT_FALSE(HitTestHintCells(100, 100, texts));
  ASSERT_TRUE(HitTestHintCells(461, 155, texts));  // left and bottom edges belong to it
  std::set<std::string> none;
  EXPECT_FALSE(HitTestHintCells(474, 140, none));  // the right edge does not
  EXPECT_EQ(PickNextHintText(texts), "A");
  EXPECT_EQ(PickNextHintText(texts), "B");
  EXPECT_EQ(PickNextHintText(texts), "C");
  EXPECT_EQ(PickNextHintText(texts), "A");
  MovesPanel().m_mapHintCellNames.clear();
}

}  // namespace
