// Copy and paste as a user does it: Ctrl+C, Ctrl+Shift+C, the copy-moves
// items and Ctrl+V, between the problems of one collection.
#include <gtest/gtest.h>

#include <cstring>

#include "board/fen_placement.h"
#include "board/figure_codes.h"
#include "board/position_id.h"
#include "board/search_context.h"
#include "command_window_fixture.h"
#include "gui/clipboard_commands.h"
#include "problem/placement_distance.h"
#include "problem/shown_board_moves.h"

namespace {

// Runs the copy and paste commands on the collection that the base fixture opens and checks three
// results: the clipboard text, the shown board and the edit history. Tests fill the clipboard by a
// copy command or directly, go to the target problem, paste, and compare the placement field of
// the shown board's FEN. The recorded message boxes tell an accepted paste from a refused one, so
// m_vMessages is emptied wherever a later count must start from zero. Play adds moves below the
// shown board, which gives the tests positions away from the problem's start.
class ClipboardCommands : public CommandWindowTest {
 protected:
  // Plays long-notation moves on the shown board as the mouse does.
  void Play(std::initializer_list<TMove> moves) {
    for (const TMove move : moves) {
      ASSERT_TRUE(TryMakeMoveOnBoard(g_ShownBoard, move));
      // A move leaves its board in the child slot of the shown one. Showing that child makes it
      // the parent of the next move, so a list of three moves ends three levels below where it
      // began.
      ShowBoard(ChildSlotOf(g_ShownBoard), false, true);
    }
  }
  std::string Placement() const { return GetFenString(g_ShownBoard, true); }
};

TEST_F(ClipboardCommands, FenCopiedFromOneProblemPastesIntoAnotherAndUndoes) {
  GoTo(1);
  Command(CMD_ACCEL_COPY_FEN);
  EXPECT_EQ(Clipboard(), "4k3/8/4K3/8/8/8/8/Q7");
  Command(CMD_COPY_FULL_FEN);
  // rfind with position 0 can match only at the very start, so this is a prefix test; the fields
  // after the side to move stay open.
  EXPECT_EQ(Clipboard().rfind("4k3/8/4K3/8/8/8/8/Q7 w", 0), 0u) << Clipboard();

  GoTo(2);
  const std::string before = Placement();
  const std::size_t history = EditHistoryState().m_UndoStack.size();
  Command(CMD_ACCEL_PASTE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), "4k3/8/4K3/8/8/8/8/Q7");
  // One paste is one undo step, so a single undo below must bring back the whole former position.
  EXPECT_EQ(EditHistoryState().m_UndoStack.size(), history + 1);
  Command(CMD_UNDO_EDIT);
  EXPECT_EQ(GetFenString(Shown()->m_pStartBoard, true), before);
}

TEST_F(ClipboardCommands, FullFenWithCastlingFieldsGivesTheNote) {
  GoTo(2);
  // Both FENs say something the men alone do not show. In the first, king and rooks stand on e1,
  // a1 and h1 but the field grants no castling; in the second, d6 lets the e5 pawn take the d5
  // pawn in passing.
  for (const char* fen : {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "8/4N3/6Pp/R2pP2k/8/6PP/8/4K3 w - d6 0 1"}) {
    m_vMessages.clear();
    SetClipboard(fen);
    Command(CMD_PASTE);
    EXPECT_EQ(Placement(), std::string(fen).substr(0, std::string(fen).find(' ')));
    ASSERT_EQ(m_vMessages.size(), 1u) << fen;
    EXPECT_EQ(m_vMessages[0].m_sText.rfind("Note: Program does not consider additional information about castling", 0),
              0u);
  }
}

TEST_F(ClipboardCommands, PositionIdRoundTrips) {
  GoTo(3);
  const std::string id = ToAlphanum6(TChessboardId(Shown()->m_pStartBoard->m_ucSquares));
  GoTo(1);
  // Blanks around the id must not stop it from being recognised.
  SetClipboard("  " + id + " ");
  Command(CMD_PASTE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

TEST_F(ClipboardCommands, ProblemTextRoundTripsWithNumberDescriptionAndTags) {
  GoTo(2);
  Command(CMD_COPY);
  const std::string text = Clipboard();
  EXPECT_EQ(text.rfind("2 #2", 0), 0u) << text;
  EXPECT_NE(text.find("Rook ending, smith and jones"), std::string::npos) << text;
  EXPECT_NE(text.find("favourites"), std::string::npos) << text;
  // This overwrites the clipboard, but text still holds the first copy with its tags and is what
  // gets pasted below.
  Command(CMD_COPY_WITHOUT_VARIANTS_OR_TAGS);
  EXPECT_EQ(Clipboard().find("favourites"), std::string::npos) << Clipboard();

  // Problem 4 has another position, another description and no tags, so whatever matches after the
  // paste came from the text.
  GoTo(4);
  SetClipboard(text);
  Command(CMD_PASTE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), "6k1/8/6K1/8/8/8/8/R7");
  EXPECT_EQ(Shown()->m_wsDescription, "Rook ending, smith and jones");
  EXPECT_TRUE(Shown()->m_setTags.count("favourites"));
}

TEST_F(ClipboardCommands, MirroredPasteReflectsFilesAndMarksTheDescription) {
  GoTo(1);
  SetClipboard("#2\n{\n\tDescription: Corner\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n");
  Command(CMD_PASTE_MIRRORED);
  // File a changes places with h and d with e, while ranks stay: the kings go from e8 and e6 to d8
  // and d6, the queen from a1 to h1.
  EXPECT_EQ(Placement(), "3k4/8/3K4/8/8/8/8/7Q");
  EXPECT_EQ(Shown()->m_wsDescription, "Mirror: Corner");
  // Mirroring twice gives the original, so a description already marked loses its prefix instead
  // of gaining a second one.
  SetClipboard("#2\n{\n\tDescription: Mirror: Corner\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n");
  Command(CMD_PASTE_MIRRORED);
  EXPECT_EQ(Shown()->m_wsDescription, "Corner");
}

TEST_F(ClipboardCommands, MovesCopiedInLongNotationPlayAgainWhenPasted) {
  GoTo(3);
  Play({MakeMove(E2, E4), MakeMove(E7, E5), MakeMove(D1, H5)});
  Command(CMD_COPY_MOVES_FULL);
  EXPECT_EQ(Clipboard(), "1. e2-e4 e7-e5 2. Qd1-h5 ");
  const std::string reached = Placement();

  // Back to the start board first, because the copied line begins with White's first move from
  // there.
  ShowBoard(Shown()->m_pStartBoard, false, true);
  Command(CMD_PASTE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(Placement(), reached);
  // Three plies mean three parent links up to the start board: the paste played the moves and did
  // not replace the problem's position.
  EXPECT_EQ(g_ShownBoard->m_pParent->m_pParent->m_pParent, Shown()->m_pStartBoard);
  // Nothing played: an empty text.
  ShowBoard(Shown()->m_pStartBoard, false, true);
  Command(CMD_COPY_MOVES_SHORT);
  EXPECT_EQ(Clipboard(), "");
}

TEST_F(ClipboardCommands, CopyAwayFromTheStartAsksAndCancelLeavesTheClipboard) {
  GoTo(3);
  Play({MakeMove(G1, F3)});
  SetClipboard("untouched");
  m_nOkCancelAnswer = IDCANCEL;
  Command(CMD_COPY);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText,
            "Current position is not a starting position of the problem.\nDo you want to continue?");
  EXPECT_EQ(Clipboard(), "untouched");
}

TEST_F(ClipboardCommands, CastlingRightsThatTheLineLostMakeThePositionAmbiguous) {
  GoTo(4);
  // The rook leaves h1 and comes back: by itself the position could castle.
  Play({MakeMove(H1, H2), MakeMove(E8, D8), MakeMove(H2, H1), MakeMove(D8, E8)});
  // The board again shows king e1 and rook h1 at home, but the rook has moved, so the line no
  // longer has the right that the placement suggests.
  EXPECT_TRUE(IsPositionAmbiguousAlone(g_ShownBoard));
  m_nOkCancelAnswer = IDOK;
  Command(CMD_COPY);
  // OK lets the copy go on past the first question to a second message; Cancel in the test above
  // stopped it after one.
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_NE(m_vMessages[1].m_sText.find("castling and/or en-passant issues"), std::string::npos);
  // A line that keeps its rights reads the same alone.
  ShowBoard(Shown()->m_pStartBoard, false, true);
  // With the rook on a2 the placement suggests only castling with the h1 rook, a right this line
  // still has.
  Play({MakeMove(A1, A2), MakeMove(E8, D8)});
  EXPECT_FALSE(IsPositionAmbiguousAlone(g_ShownBoard));
}

TEST_F(ClipboardCommands, RefusalsLeaveTheProblemAndTheHistoryAsTheyWere) {
  GoTo(1);
  const std::string before = Placement();
  struct TCase {
    const char* clipboard;
    const char* message;
  };
  // The expected message is compared as a prefix. A second queen must be a promoted pawn, so it
  // leaves at most seven pawns; K is refused because h1 is empty, and d6 because no black pawn
  // stands on d5.
  const TCase cases[] = {
      {"", "Operation failed"},
      {"no position here", "Operation failed:\n"},
      // Ten White pawns, and two queens with all eight pawns.
      {"4k3/8/PPPPP3/PPPPP3/8/8/8/4K3", "No legal game can reach this position"},
      {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3", "No legal game can reach this position"},
      // A FEN's fields are read as the console solver reads them.
      {"4k3/8/8/8/8/8/8/R3K3 w ZZZZ", "Operation failed:\ncannot read the FEN"},
      {"4k3/8/8/8/8/8/8/R3K3 w K - 0 1", "Operation failed:\nillegal position: the castling field grants K"},
      {"4k3/8/8/8/8/8/8/R3K3 w - d6 0 1", "Operation failed:\nillegal position: the en-passant square d6"},
  };
  for (const TCase& c : cases) {
    m_vMessages.clear();
    SetClipboard(c.clipboard);
    // Clearing leaves the clipboard with no text data at all, which differs from holding a text of
    // length zero.
    if (!*c.clipboard) QGuiApplication::clipboard()->clear();
    Command(CMD_PASTE);
    ASSERT_FALSE(m_vMessages.empty()) << c.clipboard;
    EXPECT_EQ(m_vMessages.back().m_sText.rfind(c.message, 0), 0u) << c.clipboard << ": " << m_vMessages.back().m_sText;
    EXPECT_EQ(Placement(), before) << c.clipboard;
    // The history is not reset between cases, so a step pushed by one refused paste would also
    // fail the cases after it.
    EXPECT_TRUE(EditHistoryState().m_UndoStack.empty()) << c.clipboard;
    EXPECT_TRUE(EditHistoryState().m_RedoStack.empty()) << c.clipboard;
  }
}

TEST_F(ClipboardCommands, PasteWhileTheProblemIsSolvedChangesNothing) {
  GoTo(1);
  // No solver runs here. The busy set and the flag for the shown problem are set by hand, after
  // GoTo has made problem 1 the shown one; ResetWindow clears both in TearDown.
  BusyState().m_BusyProblems.m_setIds.insert(1);
  BusyState().m_bShownProblemBusy = 1;
  SetClipboard("6k1/8/6K1/8/8/8/8/R7");
  Command(CMD_PASTE);
  EXPECT_EQ(LastMessage(), "Analysis pending - position cannot be modified");
  EXPECT_EQ(Placement(), "4k3/8/4K3/8/8/8/8/Q7");
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
}

}  // namespace
