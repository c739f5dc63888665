// What a user met in the first minutes: men no game can bring about, the
// status line's one line, the folder the file dialogs start in, the
// promotion preview under the mouse, and a save that wrote over another
// program's change of the open collection.
#include <QFileInfo>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <functional>

#include "board/reachable_material.h"
#include "command_window_fixture.h"
#include "gui/process_startup.h"
#include "gui/setup_mode.h"
#include "gui/status_line.h"
#include "square_names.h"

namespace {

using namespace squarenames;

class WindowFixes : public CommandWindowTest {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n"
           "1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/PPPPPPP1/QQ2K3\n}\n"
           "2 #2\n{\n\tFEN: 7k/4P3/8/8/8/8/8/4K3\n}\n";
  }
  void Move(int x, int y) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), m_Window->Canvas()->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_Window->Canvas(), &event);
  }
};

// Eight White pawns and two queens: the status line says so while setting
// up, leaving setup refuses it, and so does a save.
TEST_F(WindowFixes, UnreachableMenAreRefusedWhenSetupEnds) {
  m_Window->OnCommand(CMD_TOGGLE_SETUP_MODE);
  ASSERT_FALSE(IsNotInSetupMode());
  EXPECT_EQ(GetStatusText(), "10+1");
  ClickPalette(5, true);
  ClickSquare(d4);
  ASSERT_EQ(CurrentProblemOrNull()->m_pStartBoard->m_ucSquares[d4], WHITE_PAWN);
  EXPECT_EQ(GetStatusText(), "11+1  White has more promoted men than missing pawns: no game can reach this position.");
  m_vMessages.clear();
  EXPECT_FALSE(ToggleSetupMode());
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "White has more promoted men than missing pawns: no game can reach this position.");
  m_vMessages.clear();
  m_Window->OnCommand(CMD_SAVE);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText,
            "Problem 1: White has more promoted men than missing pawns: no game can reach this position.");
  // The file on disk is untouched and still opens.
  EXPECT_EQ(ReadSaved().m_mapProblems.size(), 2u);
}

TEST_F(WindowFixes, ACollectionWithUnreachableMenIsRefused) {
  const std::string path = m_Dir.File("ten_pawns.cp");
  TScratchWorkingDirectory::Write(path, "UTF-8\n1 #2\n{\n\tFEN: 4k3/8/8/PP6/8/8/PPPPPPPP/QQ2K3\n}\n");
  m_vMessages.clear();
  m_sDialogAnswer = path;
  m_Window->OnCommand(CMD_OPEN_FILE);
  ASSERT_FALSE(m_vMessages.empty());
  EXPECT_NE(m_vMessages.back().m_sText.find("White has more than 8 pawns"), std::string::npos)
      << m_vMessages.back().m_sText;
  EXPECT_NE(g_ProblemFile.m_wsPath, path);
}

TEST_F(WindowFixes, FileDialogsStartInTheCollectionsFolder) {
  EXPECT_EQ(FileDialogStartFolder(), QFileInfo(QString::fromStdString(m_sPath)).absolutePath().toStdString());
}

TEST(StatusLine, ALineBreakIsASpaceAndALongTextIsCut) {
  const QFontMetrics metrics{QFont()};
  EXPECT_EQ(StatusLineForWidth("threat:\nRh8\r\nmate\tnow", metrics, 2000), "threat: Rh8 mate now");
  const std::string longText(400, 'x');
  const QString cut = StatusLineForWidth(longText + "\nend", metrics, 200);
  EXPECT_FALSE(cut.contains('\n'));
  EXPECT_LE(metrics.horizontalAdvance(cut), 200);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
}

// The quarter of the target square chooses the promotion; the preview shows
// that man, not always a queen.
TEST_F(WindowFixes, PromotionPreviewShowsTheManTheReleaseGives) {
  m_Window->OnCommand(CMD_NEXT_PROBLEM);
  ASSERT_EQ(CurrentProblemOrNull()->m_nId, 2);
  // The pawn is dragged: pressed on e7, the button held over e8.
  Send(QEvent::MouseButtonPress, At(e7).x, At(e7).y, Qt::LeftButton);
  const TPixelPoint origin = BoardCellOrigin(FileOf(e8), RankOf(e8), false);
  struct TQuarter {
    int dx, dy;
  };
  QImage previous;
  for (const TQuarter quarter : {TQuarter{10, 10}, TQuarter{40, 10}, TQuarter{10, 40}, TQuarter{40, 40}}) {
    const int x = origin.x + quarter.dx, y = origin.y + quarter.dy;
    Move(x, y);
    ASSERT_TRUE(BoardView().m_bHoverPromotion);
    EXPECT_EQ(BoardView().m_ucHoverPromotionKind, PromotionKindAtPixel(x, y));
    const QImage drawn = m_Window->Canvas()->grab(QRect(origin.x, origin.y, 50, 50)).toImage();
    EXPECT_NE(drawn, previous) << quarter.dx << "," << quarter.dy;
    previous = drawn;
  }
  // Released on the knight's quarter: a knight.
  Send(QEvent::MouseButtonRelease, origin.x + 40, origin.y + 40, Qt::LeftButton);
  EXPECT_EQ(g_ShownBoard->m_ucSquares[e8], WHITE_KNIGHT);
}

// Another program writes the open collection after the window read it.
class ChangedCollection : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    // The question about the changed file is answered by m_nChangedAnswer,
    // every other Yes/No one by m_nYesNoAnswer.
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      if (IsChangedFileQuestion(call)) return m_nChangedAnswer;
      const unsigned kind = call.m_uFlags & 0xF;
      if (kind == MB_YESNO || kind == MB_YESNOCANCEL) return m_nYesNoAnswer;
      return kind == MB_OKCANCEL ? m_nOkCancelAnswer : IDOK;
    });
  }
  bool IsChangedFileQuestion(const TMessageBoxCall& call) const {
    return call.m_sText.starts_with("File " + m_sPath + " has been changed by another program since it was read.");
  }
  int ChangedFileQuestions() const {
    int asked = 0;
    for (const TMessageBoxCall& call : m_vMessages) asked += IsChangedFileQuestion(call) ? 1 : 0;
    return asked;
  }
  // The fixture's collection written afresh and opened again.
  void Reopen() {
    TScratchWorkingDirectory::Write(m_sPath, CollectionText());
    m_sDialogAnswer = m_sPath;
    Command(CMD_OPEN_FILE);
    ASSERT_EQ(g_ProblemFile.m_wsPath, m_sPath);
    m_vMessages.clear();
  }
  static std::string Read(const std::string& path) { return TScratchWorkingDirectory::Read(path); }

  // What the other program writes: a collection of its own.
  const std::string m_sOther = "UTF-8\n7 #2\n{\n\tFEN: 7k/8/6K1/8/8/8/8/R7\n}\n";
  int m_nChangedAnswer = IDCANCEL;
};

// Ctrl+S asks before writing over the file whenever the other program's
// write shows in its bytes, its size or its time, and writes unasked when
// the file is as it was read.
TEST_F(ChangedCollection, SaveAsksWhenTheFileChangedSinceItWasRead) {
  namespace fs = std::filesystem;
  struct TCase {
    const char* m_pName;
    std::function<void(const std::string&)> m_Change;
    bool m_bAsked;
  };
  const TCase cases[] = {
      {"untouched", [](const std::string&) {}, false},
      {"another collection", [this](const std::string& path) { TScratchWorkingDirectory::Write(path, m_sOther); },
       true},
      {"same size, its time put back",
       [](const std::string& path) {
         const fs::file_time_type time = fs::last_write_time(path);
         std::string bytes = Read(path);
         bytes[bytes.find("1 #2")] = '9';
         TScratchWorkingDirectory::Write(path, bytes);
         fs::last_write_time(path, time);
       },
       true},
      {"same bytes, a later time",
       [](const std::string& path) { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2)); },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Reopen();
    c.m_Change(m_sPath);
    const std::string changed = Read(m_sPath);
    Command(CMD_SAVE);
    EXPECT_EQ(ChangedFileQuestions(), c.m_bAsked ? 1 : 0);
    if (c.m_bAsked) {
      ASSERT_EQ(m_vMessages.size(), 1u);
      EXPECT_EQ(m_vMessages[0].m_uFlags & 0xF, MB_YESNOCANCEL);
      // Cancelled: the other program's file stays as it wrote it.
      EXPECT_EQ(Read(m_sPath), changed);
    } else {
      EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
      EXPECT_EQ(ReadSaved().m_mapProblems.size(), 4u);
    }
  }
}

// Yes writes over the changed file (the other program's text kept as its
// .BAK), and the file just written is what the next save compares with;
// No saves under the name the user then gives and leaves the file alone.
TEST_F(ChangedCollection, OverwriteOrSaveUnderAnotherName) {
  TScratchWorkingDirectory::Write(m_sPath, m_sOther);
  m_nChangedAnswer = IDYES;
  Command(CMD_SAVE);
  EXPECT_EQ(ChangedFileQuestions(), 1);
  EXPECT_EQ(ReadSaved().m_mapProblems.size(), 4u);
  EXPECT_EQ(Read(m_sPath + ".BAK"), m_sOther);
  m_vMessages.clear();
  Command(CMD_SAVE);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;

  Reopen();
  TScratchWorkingDirectory::Write(m_sPath, m_sOther);
  m_nChangedAnswer = IDNO;
  const std::string elsewhere = m_Dir.File("mine.cp");
  m_sDialogAnswer = elsewhere;
  Command(CMD_SAVE);
  EXPECT_EQ(ChangedFileQuestions(), 1);
  EXPECT_EQ(Read(m_sPath), m_sOther);
  EXPECT_EQ(g_ProblemFile.m_wsPath, elsewhere);
  TChessProblemFile saved;
  ASSERT_NO_THROW(ReadProblemFileInto(elsewhere, saved, false));
  EXPECT_EQ(saved.m_mapProblems.size(), 4u);
}

// The change watch saw the write and the user chose not to reload: the save
// still asks. Cancelling the save that opening another file asked for stops
// the opening too, without an error.
TEST_F(ChangedCollection, ADeclinedReloadOrACancelledSaveKeepsTheOtherProgramsFile) {
  TScratchWorkingDirectory::Write(m_sPath, m_sOther);
  m_nYesNoAnswer = IDNO;
  PollCollectionChange();
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_NE(m_vMessages[0].m_sText.find("Do you want to reload the file?"), std::string::npos);
  EXPECT_EQ(CurrentProblemOrNull()->m_nId, 1);  // not reloaded
  m_vMessages.clear();
  Command(CMD_SAVE);
  EXPECT_EQ(ChangedFileQuestions(), 1);
  EXPECT_EQ(Read(m_sPath), m_sOther);

  // The shown problem has a change; opening another file asks to save it.
  Shown()->m_wsDescription = "changed here";
  m_vMessages.clear();
  m_nYesNoAnswer = IDYES;
  const std::string another = m_Dir.File("another.cp");
  TScratchWorkingDirectory::Write(another, m_sOther);
  m_sDialogAnswer = another;
  Command(CMD_OPEN_FILE);
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_NE(m_vMessages[0].m_sText.find("There are changes in the current problem."), std::string::npos);
  EXPECT_TRUE(IsChangedFileQuestion(m_vMessages[1]));
  EXPECT_EQ(Read(m_sPath), m_sOther);
  EXPECT_EQ(g_ProblemFile.m_wsPath, m_sPath);
  EXPECT_EQ(Shown()->m_wsDescription, "changed here");
}

}  // namespace
