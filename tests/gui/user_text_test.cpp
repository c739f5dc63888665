// What the user wrote stays as written: an answer line goes back to the
// file as it was typed, a prompt of the window is never saved as the user's
// text, and a failed open leaves the shown collection alone.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "command_window_fixture.h"
#include "gui/board_mouse.h"

namespace {

class UserTextTest : public CommandWindowTest {
 protected:
  std::string Title() const { return m_Window->windowTitle().toStdString(); }
};

struct TFailedOpen {
  const char* m_szName;
  const char* m_szText;  // null: no such file
  const char* m_szError;
};

// A full FEN where the collection takes the placement alone, after a
// readable problem with a tag of its own; and a file that is not there.
constexpr TFailedOpen kFailedOpens[] = {
    {"full_fen.cp",
     "UTF-8\n1 #2\n//#TAGS\n//#onlyinthebadfile\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n"
     "2 #2\n{\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7 w - - 0 1\n}\n",
     "Closing bracket expected"},
    {"missing.cp", nullptr, "Error opening file"},
};

TEST_F(UserTextTest, AFailedOpenLeavesTheShownCollectionWithItsUnsavedEdits) {
  for (const TFailedOpen& open : kFailedOpens) {
    SCOPED_TRACE(open.m_szName);
    GoTo(2);
    Command(CMD_EDIT_DESCRIPTION);
    const std::string words = std::string("Words before ") + open.m_szName;
    TypeIntoBox(WindowState().m_pDescriptionEdit, words);
    ASSERT_TRUE(IsCurrentProblemChanged());
    const std::string title = Title();
    const std::string bytes = TScratchWorkingDirectory::Read(m_sPath);
    const std::set<std::string> tags = g_AllTags;
    const std::string bad = m_Dir.File(open.m_szName);
    if (open.m_szText) TScratchWorkingDirectory::Write(bad, open.m_szText);
    m_sDialogAnswer = bad;
    m_nYesNoAnswer = IDNO;  // the changes are not saved first
    m_vMessages.clear();

    Command(CMD_OPEN_FILE);

    bool errorShown = false;
    for (const TMessageBoxCall& call : m_vMessages)
      errorShown = errorShown || call.m_sText.find(open.m_szError) != std::string::npos;
    EXPECT_TRUE(errorShown) << LastMessage();
    EXPECT_EQ(g_ProblemFile.m_wsPath, m_sPath);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), 4u);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->m_nId, 2);
    EXPECT_EQ(Shown()->m_wsDescription, words);
    EXPECT_EQ(g_ShownBoard, Shown()->m_pStartBoard);
    EXPECT_TRUE(IsCurrentProblemChanged());
    EXPECT_EQ(g_AllTags, tags);
    EXPECT_EQ(TScratchWorkingDirectory::Read(m_sPath), bytes);

    // The edits are still there to be saved.
    m_nYesNoAnswer = IDYES;
    Command(CMD_SAVE);
    TChessProblemFile saved = ReadSaved();
    ASSERT_EQ(saved.m_mapProblems.count(2), 1u);
    EXPECT_EQ(saved.m_mapProblems[2]->m_wsDescription, words);
  }
}

// A mate in two (1.Qd4) written with its answer line.
constexpr const char* kAnswerLine = "\tAnswer: Qf6-d4\n";

class UserAnswerTest : public UserTextTest {
 protected:
  std::string CollectionText() const override {
    return std::string("UTF-8\n1 #2\n{\n\tFEN: 4k3/8/5Q2/8/8/8/8/1R2K3\n") + kAnswerLine + "}\n";
  }
};

TEST_F(UserAnswerTest, TheAnswerLineIsSavedAsWrittenAfterThePositionChanged) {
  constexpr int f6 = 45, d6 = 43;
  Command(CMD_TOGGLE_SETUP_MODE);
  ASSERT_FALSE(IsNotInSetupMode());
  ClickSquare(f6, Qt::RightButton);
  ClickPalette(1, true);
  ClickSquare(d6);
  ASSERT_EQ(Shown()->m_pStartBoard->m_ucSquares[f6], EMPTY);
  ASSERT_EQ(Shown()->m_pStartBoard->m_ucSquares[d6], WHITE_QUEEN);
  std::string previous;
  for (int save = 0; save < 3; ++save) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(PressKey(QKeySequence(Qt::CTRL | Qt::Key_S)));
    const std::string bytes = TScratchWorkingDirectory::Read(m_sPath);
    EXPECT_NE(bytes.find(std::string("\n") + kAnswerLine + "}\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("4k3/8/3Q4/8/8/8/8/1R2K3"), std::string::npos) << bytes;
    if (save > 0) {
      EXPECT_EQ(bytes, previous);
    }
    previous = bytes;
    // Opened again, as the user reopens it.
    m_sDialogAnswer = m_sPath;
    Command(CMD_OPEN_FILE);
    ASSERT_NE(Shown(), nullptr);
  }
}

constexpr std::int32_t kLanguages[] = {LANGUAGE_POLISH, LANGUAGE_ENGLISH, LANGUAGE_UKRAINIAN};

// The prompts the window writes into its boxes, in every language.
constexpr const char* kPrompts[] = {"Kliknij, aby zmienić opis problemu",
                                    "Click here to change problem description",
                                    "Натисніть тут, щоб змінити опис проблеми",
                                    "Wybierz lub wpisz tag",
                                    "Select or enter tag/label",
                                    "Виберіть або введіть мітку",
                                    "Wybierz/wpisz nazwę",
                                    "Select/enter name",
                                    "Виберіть/введіть назву"};

void ExpectNoPrompt(const std::string& bytes) {
  for (const char* prompt : kPrompts) EXPECT_EQ(bytes.find(prompt), std::string::npos) << prompt << " in " << bytes;
}

TEST_F(UserTextTest, TheNewCollectionsDescriptionPromptIsNotSaved) {
  for (const std::int32_t language : kLanguages) {
    SCOPED_TRACE(language);
    g_LanguageId.store(language);
    const std::string path = m_Dir.File("new" + std::to_string(language) + ".cp");
    m_sDialogAnswer = path;
    Command(CMD_NEW_FILE);
    ASSERT_EQ(g_ProblemFile.m_wsPath, path);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->m_wsDescription, kPrompts[language]);
    Command(CMD_SAVE);
    ExpectNoPrompt(TScratchWorkingDirectory::Read(path));
    // The box opens empty over the prompt: what is typed is the description.
    Command(CMD_EDIT_DESCRIPTION);
    ASSERT_NE(WindowState().m_pDescriptionEdit, nullptr);
    EXPECT_TRUE(WindowState().m_pDescriptionEdit->text().isEmpty());
    TypeIntoBox(WindowState().m_pDescriptionEdit, "Mate in two");
    Command(CMD_SAVE);
    EXPECT_NE(TScratchWorkingDirectory::Read(path).find("\tDescription: Mate in two\n"), std::string::npos);
  }
}

TEST_F(UserTextTest, PromptsOfTheTagAndVariantBoxesAreNotSaved) {
  constexpr int a1 = 0, a2 = 8;
  for (const std::int32_t language : kLanguages) {
    SCOPED_TRACE(language);
    g_LanguageId.store(language);
    GoTo(1);
    const std::set<std::string> tags = Shown()->m_setTags;
    // Enter on the box as it opened, and Yes to every question.
    Command(CMD_TAG_ADD);
    TypeIntoBox(WindowState().m_pTagCombo, "");
    EXPECT_EQ(Shown()->m_setTags, tags);
    ASSERT_TRUE(PlayMoveOnShownBoard(a1, a2, 0));
    Command(CMD_SAVE_VARIANT);
    TypeIntoBox(WindowState().m_pVariantCombo, "");
    EXPECT_TRUE(Shown()->m_mapVariants.empty());
    Command(CMD_SAVE);
    ExpectNoPrompt(TScratchWorkingDirectory::Read(m_sPath));
    m_sDialogAnswer = m_sPath;
    Command(CMD_OPEN_FILE);
  }
}

}  // namespace
