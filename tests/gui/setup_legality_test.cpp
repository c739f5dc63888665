// What the board refuses, and why: moves that break the rules name the
// rule; setup mode and the position transforms never make a position that
// cannot be solved, and say why one is not yet solvable.
#include <gtest/gtest.h>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "command_window_fixture.h"

namespace {

// 1: White's king beside a Black rook's file; 2: the Black king beside a
// White queen's file; 3: a White knight pinned to its king; 4 to 6: pawns
// one quarter turn or one rank away from an edge rank, men on the edges.
const char* const kLegalityCollection =
    "UTF-8\n"
    "1 #2\n{\n\tDescription: King and rook\n\tFEN: 3rk3/8/8/8/8/8/8/4K3\n}\n"
    "2 #3\n{\n\tDescription: Queen and king\n\tFEN: 4k3/8/8/8/8/8/8/R2QK3\n}\n"
    "3 #2\n{\n\tDescription: Pinned knight\n\tFEN: 4k3/4r3/8/8/8/8/4N3/4K3\n}\n"
    "4 #2\n{\n\tDescription: Rook pawn\n\tFEN: 4k3/8/8/8/8/8/P7/4K3\n}\n"
    "5 #2\n{\n\tDescription: White pawn on the seventh\n\tFEN: 8/1P2k3/8/8/8/8/8/4K3\n}\n"
    "6 #2\n{\n\tDescription: Black pawn on the second\n\tFEN: 4k3/8/8/8/4K3/8/1p6/8\n}\n";

class SetupLegality : public CommandWindowTest {
 protected:
  std::string CollectionText() const override { return kLegalityCollection; }

  void Drag(int from, int to) {
    const TPixelPoint a = At(from), b = At(to);
    Send(QEvent::MouseButtonPress, a.x, a.y, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, b.x, b.y, Qt::LeftButton);
  }
  std::string StartPlacement() { return GetFenString(Shown()->m_pStartBoard, true); }

  void EnterSetupMode() {
    Command(CMD_TOGGLE_SETUP_MODE);
    ASSERT_FALSE(IsNotInSetupMode());
  }
  // The men of the shown board as the setup counter writes them.
  static std::string CountedMen() {
    int white = 0, black = 0;
    for (const std::uint8_t code : g_ShownBoard->m_ucSquares) {
      if (IsWhite(code)) ++white;
      if (IsBlack(code)) ++black;
    }
    return std::to_string(white) + "+" + std::to_string(black);
  }
};

constexpr const char* KING_IN_CHECK_TEXT = "Illegal move: the king would stand in check.";

TEST_F(SetupLegality, MoveLeavingTheKingInCheckNamesTheRule) {
  struct TCase {
    std::int32_t problem;
    int from, to;  // Black's move comes after White's Ra1-a2
  };
  // White's king steps into the rook's file; Black's king steps onto the
  // queen's file; a pinned knight leaves its line.
  const TCase cases[] = {{1, E1, D1}, {2, E8, D8}, {3, E2, C3}};
  for (const TCase& c : cases) {
    GoTo(c.problem);
    m_vMessages.clear();
    if (IsBlack(Shown()->m_pStartBoard->m_ucSquares[c.from])) {
      Drag(A1, A2);
      ASSERT_NE(g_ShownBoard, Shown()->m_pStartBoard);
    }
    TChessboard* before = g_ShownBoard;
    Drag(c.from, c.to);
    EXPECT_EQ(g_ShownBoard, before) << c.problem;
    ASSERT_EQ(m_vMessages.size(), 1u) << c.problem;
    EXPECT_EQ(m_vMessages.back().m_sText, KING_IN_CHECK_TEXT) << c.problem;
  }
  // In every language.
  g_LanguageId.store(LANGUAGE_POLISH);
  GoTo(1);
  Drag(E1, D1);
  EXPECT_EQ(LastMessage(), "Niedozwolony ruch: król stałby pod szachem.");
  g_LanguageId.store(LANGUAGE_UKRAINIAN);
  Drag(E1, D1);
  EXPECT_EQ(LastMessage(), "Неприпустимий хід: король опинився б під шахом.");
}

TEST_F(SetupLegality, MoveBeyondTheStipulationSaysSo) {
  GoTo(2);  // a mate in three: five plies, then no more
  const int line[][2] = {{A1, A2}, {E8, F8}, {A2, A3}, {F8, E8}, {A3, A4}};
  for (const auto& move : line) Drag(move[0], move[1]);
  ASSERT_EQ(g_ShownBoard->m_usPliesLeft, 0);
  Drag(E8, F8);
  EXPECT_EQ(GetStatusText(), "No more moves can be made because of stipulation #3");
  EXPECT_TRUE(m_vMessages.empty());
}

constexpr const char* PAWN_EDGE_TEXT = "A pawn cannot stand on the 1st or 8th rank.";
constexpr const char* SECOND_KING_TEXT = "There can be only one king of each colour.";

TEST_F(SetupLegality, SetupRefusesAPawnOnAnEdgeRankAndASecondKing) {
  GoTo(5);  // 8/1P2k3/8/8/8/8/8/4K3
  EnterSetupMode();
  const std::string before = StartPlacement();
  ClickPalette(5, true);
  ClickSquare(A8);
  EXPECT_EQ(LastMessage(), PAWN_EDGE_TEXT);
  ClickPalette(5, false);
  ClickSquare(A1);
  EXPECT_EQ(LastMessage(), PAWN_EDGE_TEXT);
  Drag(B7, B8);
  EXPECT_EQ(LastMessage(), PAWN_EDGE_TEXT);
  ClickPalette(0, true);
  ClickSquare(A4);
  EXPECT_EQ(LastMessage(), SECOND_KING_TEXT);
  ClickPalette(0, false);
  ClickSquare(A4);
  EXPECT_EQ(LastMessage(), SECOND_KING_TEXT);
  EXPECT_EQ(m_vMessages.size(), 5u);
  EXPECT_EQ(StartPlacement(), before);
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  // A king moved stays the one king; a king taken off may be put back elsewhere.
  Drag(E1, D1);
  ClickSquare(E7);
  ClickSquare(A4);
  EXPECT_EQ(StartPlacement(), "8/1P6/8/8/k7/8/8/3K4");
  EXPECT_EQ(m_vMessages.size(), 5u);
  // The refusals speak every language.
  g_LanguageId.store(LANGUAGE_POLISH);
  ClickSquare(A5);
  EXPECT_EQ(LastMessage(), "Na szachownicy może stać tylko jeden król każdego koloru.");
  g_LanguageId.store(LANGUAGE_UKRAINIAN);
  ClickPalette(5, true);
  ClickSquare(C8);
  EXPECT_EQ(LastMessage(), "Пішак не може стояти на 1-й чи 8-й горизонталі.");
}

constexpr const char* MAN_OFF_BOARD_TEXT = "The operation is refused: a man would leave the board.";
constexpr const char* PAWN_TO_EDGE_TEXT = "The operation is refused: a pawn would stand on the 1st or 8th rank.";

TEST_F(SetupLegality, TransformsNeverLoseAManNorPutAPawnOnAnEdgeRank) {
  struct TCase {
    std::int32_t problem;
    int command;
    const char* message;
  };
  const TCase cases[] = {
      {4, CMD_ROTATE_POSITION, PAWN_TO_EDGE_TEXT},  // a2 turns to b8
      {4, CMD_SHIFT_UP, MAN_OFF_BOARD_TEXT},        // the king on e8
      {4, CMD_SHIFT_DOWN, MAN_OFF_BOARD_TEXT},      // the king on e1
      {4, CMD_SHIFT_LEFT, MAN_OFF_BOARD_TEXT},      // the pawn on a2
      {5, CMD_SHIFT_UP, PAWN_TO_EDGE_TEXT},         // b7 to b8
      {6, CMD_SHIFT_DOWN, PAWN_TO_EDGE_TEXT},       // b2 to b1
  };
  for (const TCase& c : cases) {
    GoTo(c.problem);
    m_vMessages.clear();
    const std::string placement = StartPlacement(), description = Shown()->m_wsDescription;
    const std::size_t edits = EditHistoryState().m_UndoStack.size();
    Command(c.command);
    EXPECT_EQ(LastMessage(), c.message) << c.problem << " " << c.command;
    EXPECT_EQ(StartPlacement(), placement) << c.problem << " " << c.command;
    EXPECT_EQ(Shown()->m_wsDescription, description);
    EXPECT_EQ(EditHistoryState().m_UndoStack.size(), edits);
  }
  // What loses nothing is done.
  GoTo(6);
  m_vMessages.clear();
  Command(CMD_ROTATE_POSITION);
  Command(CMD_SHIFT_DOWN);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(StartPlacement(), "8/8/1p6/8/8/3K3k/8/8");
  g_LanguageId.store(LANGUAGE_POLISH);
  GoTo(4);
  Command(CMD_SHIFT_UP);
  EXPECT_EQ(LastMessage(), "Operacja odrzucona: bierka znalazłaby się poza szachownicą.");
  g_LanguageId.store(LANGUAGE_UKRAINIAN);
  GoTo(5);
  Command(CMD_SHIFT_UP);
  EXPECT_EQ(LastMessage(), "Операцію відхилено: пішак став би на 1-у чи 8-у горизонталь.");
}

TEST_F(SetupLegality, StatusLineNamesWhatKeepsThePositionFromBeingSolved) {
  GoTo(2);  // 4k3/8/8/8/8/8/8/R2QK3
  EnterSetupMode();
  EXPECT_EQ(GetStatusText(), "3+1");
  ClickSquare(E8);
  EXPECT_EQ(GetStatusText(), "3+0  Invalid position: Illegal number of kings.");
  ClickPalette(0, false);
  ClickSquare(A8);  // in the rook's check with White to move
  EXPECT_EQ(GetStatusText(),
            "3+1  Invalid position: Black king cannot be checked in the mate task starting postition.");
  Drag(A8, H8);
  EXPECT_EQ(GetStatusText(), "3+1");
  g_LanguageId.store(LANGUAGE_POLISH);
  ClickSquare(H8);
  EXPECT_EQ(GetStatusText(), "3+0  Niepoprawna pozycja: Illegal number of kings.");
}

TEST_F(SetupLegality, StartRefusesAnIllegalPositionAndStaysInSetupMode) {
  GoTo(2);
  EnterSetupMode();
  ClickSquare(E8);
  m_vMessages.clear();
  Command(CMD_START);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_NE(LastMessage().find("Illegal number of kings."), std::string::npos) << LastMessage();
  EXPECT_FALSE(IsNotInSetupMode());
  EXPECT_FALSE(IsCurrentProblemBusy());
  // Put right, the position is solved from setup mode at once.
  ClickPalette(0, false);
  ClickSquare(H8);
  m_vMessages.clear();
  Command(CMD_START);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_TRUE(IsNotInSetupMode());
  ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy(); }));
}

TEST_F(SetupLegality, SetupCounterFollowsUndoRedoAndTransforms) {
  GoTo(4);  // 4k3/8/8/8/8/8/P7/4K3
  EnterSetupMode();
  ClickPalette(1, true);
  ClickSquare(D4);
  EXPECT_EQ(GetStatusText(), "3+1");
  Command(CMD_UNDO_EDIT);
  EXPECT_EQ(GetStatusText(), CountedMen());
  EXPECT_EQ(GetStatusText(), "2+1");
  Command(CMD_REDO_EDIT);
  EXPECT_EQ(GetStatusText(), "3+1");
  Command(CMD_SHIFT_LEFT);  // refused: the pawn would leave
  EXPECT_EQ(GetStatusText(), CountedMen());
  Command(CMD_SHIFT_RIGHT);
  EXPECT_EQ(GetStatusText(), "3+1");
  ClickSquare(B2);  // the pawn off
  EXPECT_EQ(GetStatusText(), "2+1");
  Command(CMD_UNDO_EDIT);
  EXPECT_EQ(GetStatusText(), "3+1");
  Command(CMD_UNDO_EDIT);  // the shift undone
  EXPECT_EQ(GetStatusText(), "3+1");
  EXPECT_EQ(StartPlacement(), "4k3/8/8/8/3Q4/8/P7/4K3");
  EXPECT_FALSE(IsNotInSetupMode());
}

TEST_F(SetupLegality, CollectionSavedWithAnUnfinishedPositionReadsWhole) {
  GoTo(2);
  EnterSetupMode();
  ClickSquare(E8);  // no Black king
  Command(CMD_TOGGLE_SETUP_MODE);
  Command(CMD_SAVE);
  TChessProblemFile saved = ReadSaved();
  ASSERT_EQ(saved.m_mapProblems.size(), 6u);
  EXPECT_EQ(GetFenString(saved.m_mapProblems.at(2)->m_pStartBoard, true), "8/8/8/8/8/8/8/R2QK3");
  EXPECT_EQ(GetFenString(saved.m_mapProblems.at(6)->m_pStartBoard, true), "4k3/8/8/8/4K3/8/1p6/8");
  // The window reads it back too, every problem of it.
  m_sDialogAnswer = m_sPath;
  Command(CMD_OPEN_FILE);
  EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), 6u);
  // Solving it is refused with the reason, as in setup mode.
  GoTo(2);
  m_vMessages.clear();
  Command(CMD_START);
  ASSERT_TRUE(ServeUntil([] { return !IsCurrentProblemBusy(); }));
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_NE(LastMessage().find("Illegal number of kings."), std::string::npos) << LastMessage();
}

}  // namespace
