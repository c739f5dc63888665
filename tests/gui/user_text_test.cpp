// What the user wrote stays as written: a failed open leaves the shown
// collection alone.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "command_window_fixture.h"

namespace {

class UserTextTest : public CommandWindowTest {
 protected:
  // Types into the open in-place box and presses Enter.
  static void TypeIntoBox(QWidget* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    QLineEdit* line = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box)) line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    for (char c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(line, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QApplication::processEvents();
  }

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

}  // namespace
