// The in-place edit boxes' close with commit or cancel, and the check which
// FEN positions of a text file the open collection lacks.
#include "gui/inplace_edits.h"

#include "board/global_register_registry.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "shown_problem_fixture.h"

namespace {

using InPlaceEdits = ShownProblemTest;

TEST_F(InPlaceEdits, DescriptionBoxCommitOrCancel) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  // Set before the box opens, since this text is what both the cancel and the undo further down
  // must bring back.
  problem->m_wsDescription = "old";
  // Cancel after typing: the old text, no undo entry.
  WindowState().m_bDescriptionEditOpen = 1;
  // The test opens the box by hand: the open flag plus the text from before typing. This saved
  // text stays "old" through all the closes below, so a later commit is a change only when the
  // problem's text differs from it.
  WindowState().m_sSavedDescription = "old";
  problem->m_wsDescription = "typed";
  CloseDescriptionEditor(true);
  EXPECT_EQ(problem->m_wsDescription, "old");
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  EXPECT_EQ(WindowState().m_bDescriptionEditOpen, 0);
  // Commit unchanged: no undo entry.
  WindowState().m_bDescriptionEditOpen = 1;
  CloseDescriptionEditor(false);
  EXPECT_TRUE(EditHistoryState().m_UndoStack.empty());
  // Commit a change: one undo entry that gives the old text back, and the
  // redo stack is emptied.
  EditHistoryState().m_RedoStack.push_back(std::make_unique<TEditSnapshot>());
  WindowState().m_bDescriptionEditOpen = 1;
  problem->m_wsDescription = "new";
  CloseDescriptionEditor(false);
  ASSERT_EQ(EditHistoryState().m_UndoStack.size(), 1u);
  EXPECT_TRUE(EditHistoryState().m_RedoStack.empty());
  UndoEdit();
  EXPECT_EQ(problem->m_wsDescription, "old");
  // A closed box closes once.
  CloseDescriptionEditor(true);
  EXPECT_EQ(problem->m_wsDescription, "old");
}

TEST_F(InPlaceEdits, CommentBoxReportsARemovedBracket) {
  TChessProblem* problem = Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  // Squares count from a1 = 0, eight to a rank, so a2 is 1 * 8 + 0 = 8 and a7 is 6 * 8 + 0 = 48.
  problem->m_mapVariants["Main variant"] = TVariant{"Main variant", {TVariantMove{MakeMove(8, 48), "Ra2-a7", ""}}};
  WindowState().m_mapSavedVariants = problem->m_mapVariants;
  // Points into the live variants, not the saved ones. It is read again after both closes, so
  // nothing in between may replace or regrow this move list.
  TVariantMove* move = &problem->m_mapVariants["Main variant"].m_vMoves[0];
  WindowState().m_pCommentTargetMove = move;
  WindowState().m_sSavedComment = "";
  // Both ways of closing must warn. Of the two passes only the commit may add an undo entry, hence
  // the count of one after the loop.
  for (const bool cancel : {true, false}) {
    m_vMessages.clear();
    WindowState().m_bCommentEditOpen = 1;
    WindowState().m_bCommentBracketRemoved = 1;
    // Typed anew in each pass, so the commit has a change against the empty saved comment whatever
    // the cancel left there.
    move->m_wsComment = "good";
    CloseCommentEditor(cancel);
    ASSERT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(m_vMessages[0].m_sText, "Komentarze nie mogą zawierać znaku ']'");
  }
  // The committed comment is one undo entry.
  EXPECT_EQ(EditHistoryState().m_UndoStack.size(), 1u);
  EXPECT_EQ(move->m_wsComment, "good");
  // The window state is global and the pointer leads into this test's problem, so it is not left
  // behind.
  WindowState().m_pCommentTargetMove = nullptr;
}

TEST(FenPlacements, WhatCountsAsAPlacement) {
  // The placement must start the text and be followed by a blank, a tab or the end. In the
  // two-kings case the last rank is still 4 + 1 + 1 + 2 = 8 squares wide, so only the second king
  // rules it out.
  const std::pair<const char*, bool> cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", true},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
      {"4k3/8/8/8/8/8/8/4K3\tx", true},
      {"4k4/8/8/8/8/8/8/4K3", false},   // nine squares in a rank
      {"4k3/8/8/8/8/8/8/4KK2", false},  // two White kings
      {"4k3/8/8/8/8/8/4K3", false},     // seven ranks
      {"4k3/9/8/8/8/8/8/4K3", false},   // the digit 9
      {"4k3/8/8/8/8/8/8/4K3,", false},  // a comma right after it
      {"4k3/8/8/8/8/8/8/4K3/8", false},
  };
  for (const auto& [text, placement] : cases) EXPECT_EQ(FenPlacementLength(text) != 0, placement) << text;
  // Placements are found in the middle of a line, past the move number, and come back without the
  // side to move.
  const auto found = FindFenPlacements("1. 4k3/8/8/8/8/8/8/4K3 w and 4k3/8/8/8/8/8/R7/4K3 b\n");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1], "4k3/8/8/8/8/8/R7/4K3");
}

class FenCheck : public ShownProblemTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so it cannot overwrite the answer given to the question box.
    ShownProblemTest::SetUp();
    m_nAnswer = IDYES;
  }
  TScratchWorkingDirectory m_Folder;
};

TEST_F(FenCheck, MissingPositionsAreWrittenToTheOutputFile) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  const std::string input = m_Folder.File("games.txt");
  const std::string startLine = "[FEN \"x\"] rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n";
  // Three lines: no placement, one the collection lacks, one it holds. That gives two found and
  // one missing.
  TScratchWorkingDirectory::Write(input, "Header line\n" + startLine + "4k3/8/8/8/8/8/R7/4K3 w - - 0 1\n");
  CheckFensOfFile(input);
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_EQ(m_vMessages[0].m_uFlags, MB_ICONQUESTION | MB_YESNO);
  EXPECT_EQ(m_vMessages[1].m_sText,
            "2 FEN code(s) found.\n\n1 of them were not found in the current .cp file opened in program window.\n\n"
            "List of these FEN codes saved to file " +
                input + ".FENNotFound.txt");
  // The output holds the whole input line, with the bracketed text before the placement and the
  // fields after it.
  EXPECT_EQ(TScratchWorkingDirectory::Read(input + ".FENNotFound.txt"), startLine);
}

TEST_F(FenCheck, FileWithoutPlacementsWritesNothing) {
  Show(MakeFenProblem(1, "4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 2));
  const std::string input = m_Folder.File("notes.txt");
  // The comma after the last rank disqualifies the only candidate.
  TScratchWorkingDirectory::Write(input, "no positions here\n4k3/8/8/8/8/8/8/4K3,\n");
  CheckFensOfFile(input);
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_EQ(m_vMessages[1].m_sText, "No FEN codes found in this file");
  EXPECT_FALSE(std::filesystem::exists(input + ".FENNotFound.txt"));
  // Every placement known: the collection already holds them all.
  m_vMessages.clear();
  // No side to move follows here, yet the position counts as known: the placement alone is
  // compared.
  TScratchWorkingDirectory::Write(input, "4k3/8/8/8/8/8/R7/4K3\n");
  CheckFensOfFile(input);
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_EQ(m_vMessages[1].m_sText,
            "All FEN codes found in this file are already present in the current .cp file opened in program window.");
  // A file that cannot be opened, and a No to the question.
  m_vMessages.clear();
  CheckFensOfFile(m_Folder.File("missing.txt"));
  // The error is the only message, so the question is not asked for a file that fails to open.
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "Error opening file " + m_Folder.File("missing.txt"));
  m_vMessages.clear();
  m_nAnswer = IDNO;
  CheckFensOfFile(input);
  EXPECT_EQ(m_vMessages.size(), 1u);
}

TEST(PrecalcProgress, StatusTexts) {
  // A zero second argument leaves out the GR part, and -1 leaves out the "of at least" part.
  EXPECT_EQ(PrecalcProgressText(0, 0, 5, 12.5, false, -1), "TR=0MB Searching for #5: 12.50%");
  EXPECT_EQ(PrecalcProgressText(1u << 20, 3ull << 30, 7, 50, true, 9),
            "TR=131MB GR=3.0GB Searching for #7 (b) (of at least #9) : 50.00%");
  EXPECT_EQ(TotalGlobalRegisterMemory(), 0u);
}

}  // namespace
