// The files that come with the program (the sample collection, the readme,
// the quick-start picture): found in the working directory or beside the
// program, a missing one reported; comments of a collection kept through a
// save from the window; and every command of the window's editing, clipboard,
// find and dialog menus answering without "not available yet".

#include <gtest/gtest.h>

#include <QDialog>
#include <QUrl>
#include <filesystem>
#include <set>

#include "command_window_fixture.h"
#include "gui/about_window.h"
#include "gui/default_files.h"
#include "gui/modal_dialogs.h"
#include "gui/quick_start_picture.h"

namespace {

constexpr const char* kNotAvailable = "This function is not available yet.";

class DefaultFiles : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    SetLocalFileHook([this](const std::string& path) {
      m_vShown.push_back(path);
      return m_bViewerStarts;
    });
  }
  void TearDown() override {
    SetLocalFileHook({});
    CommandWindowTest::TearDown();
  }

  std::vector<std::string> m_vShown;
  bool m_bViewerStarts = true;
};

TEST_F(DefaultFiles, HelpFilesAreShownFromTheWorkingDirectoryOrBesideTheProgram) {
  // Neither here nor beside the program: a message names the file.
  for (const auto& [command, name] :
       {std::pair{CMD_OPEN_README, "readme.txt"}, std::pair{CMD_QUICK_START, "help.png"}}) {
    m_vMessages.clear();
    Command(command);
    ASSERT_EQ(m_vMessages.size(), 1u) << name;
    EXPECT_NE(LastMessage().find(std::string("File not found: ") + name), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(m_Dir.Path()), std::string::npos);
  }
  EXPECT_TRUE(m_vShown.empty());

  // Beside the program.
  TScratchWorkingDirectory::Write(m_Dir.File("readme.txt"), "");
  const std::string programFolder = m_Dir.File("bin");
  std::filesystem::create_directory(programFolder);
  TScratchWorkingDirectory::Write(programFolder + "/help.png", "");
  RecordProcessPaths(m_Dir.Path(), "", programFolder + "/tessarine");
  m_vMessages.clear();
  Command(CMD_OPEN_README);
  Command(CMD_QUICK_START);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(m_vShown, (std::vector<std::string>{m_Dir.File("readme.txt"), programFolder + "/help.png"}));

  // A viewer that does not start is reported too.
  m_bViewerStarts = false;
  Command(CMD_OPEN_README);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_NE(LastMessage().find("No program could be started to show the file " + m_Dir.File("readme.txt")),
            std::string::npos);
}

TEST_F(DefaultFiles, SampleCollectionOpensOrAMissingOneLeavesTheOpenCollection) {
  const std::size_t count = g_ProblemFile.m_mapProblems.size();
  Command(CMD_OPEN_SAMPLE_FILE);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_NE(LastMessage().find("File not found: sample_problems.cp"), std::string::npos) << LastMessage();
  EXPECT_EQ(g_ProblemFile.m_wsPath, m_sPath);
  EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), count);

  // The collection that comes with the program opens whole.
  TScratchWorkingDirectory::Write(m_Dir.File("sample_problems.cp"),
                                  TScratchWorkingDirectory::Read(TESSARINE_SAMPLE_COLLECTION));
  EXPECT_EQ(SampleProblemFilePath(), m_Dir.File("sample_problems.cp"));
  m_vMessages.clear();
  Command(CMD_OPEN_SAMPLE_FILE);
  EXPECT_TRUE(m_vMessages.empty()) << LastMessage();
  EXPECT_EQ(g_ProblemFile.m_wsPath, m_Dir.File("sample_problems.cp"));
  EXPECT_GE(g_ProblemFile.m_mapProblems.size(), 5u);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->m_nId, 1);
}

// The hovered item of the analysis line opens in a new instance through a
// numbered collection in "tmp" of the working directory: problem 1, the
// rest of the stipulation, and "After n move(s): " before the description.
TEST_F(DefaultFiles, TheHoveredPositionOpensInANewInstance) {
  std::vector<std::string> started;
  SetNewInstanceHook([&started](const std::string& path) {
    started.push_back(path);
    return true;
  });
  ProgressPanel().m_shHoveredItem = -1;
  Command(CMD_POSITION_IN_NEW_INSTANCE);
  EXPECT_TRUE(started.empty()) << "nothing hovered, nothing to show";

  GoTo(4);  // the #5: nine plies
  TChessProblem* problem = Shown();
  const TChessboard* start = problem->m_pStartBoard;
  std::copy(std::begin(start->m_ucSquares), std::end(start->m_ucSquares), ProgressPanel().m_aHoveredItemBoard.begin());
  ProgressPanel().m_shHoveredItem = 2;  // the third item: six plies remain
  Command(CMD_POSITION_IN_NEW_INSTANCE);
  Command(CMD_POSITION_IN_NEW_INSTANCE);
  ProgressPanel().m_shHoveredItem = -1;
  SetNewInstanceHook({});

  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], ProcessInfo().m_sWorkingDirectory + "/tmp/4_1.cp");
  EXPECT_EQ(started[1], ProcessInfo().m_sWorkingDirectory + "/tmp/4_2.cp");
  const std::string text = TScratchWorkingDirectory::Read(started[0]);
  EXPECT_EQ(text.rfind("UTF-8\n\n1 #4", 0), 0u) << text;  // six plies, Black to move
  EXPECT_NE(text.find("After 2* move(s): Two rooks"), std::string::npos) << text;
  // The new instance can read what it is given.
  TChessProblemFile file;
  ASSERT_NO_THROW(ReadProblemFileInto(started[0], file, false));
  ASSERT_EQ(file.m_mapProblems.size(), 1u);
  EXPECT_EQ(file.m_mapProblems.begin()->second->m_nPlies, 7);
}

TEST(QuickStartPicture, BoardAndStepsAreDrawn) {
  const QImage image = DrawQuickStartPicture();
  ASSERT_EQ(image.size(), QSize(QUICK_START_WIDTH, QUICK_START_HEIGHT));
  const QColor background = image.pixelColor(5, 5);
  // The board's squares are two colours other than the background.
  std::set<QRgb> squares;
  for (int i = 0; i < 8; ++i) squares.insert(image.pixel(30 + 40 * i + 3, 90 + 3));
  EXPECT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares.count(background.rgb()), 0u);
  // The steps beside the board are written: many pixels differ from the
  // background there.
  int ink = 0;
  for (int y = 80; y < 500; y += 2)
    for (int x = 420; x < QUICK_START_WIDTH; x += 2) ink += image.pixelColor(x, y) != background ? 1 : 0;
  EXPECT_GT(ink, 2000);
}

class CollectionComments : public CommandWindowTest {
 protected:
  std::string CollectionText() const override {
    return "UTF-8\n// my notes on this collection\n1 #2\n{\n\tDescription: first\n\tFEN: 4k3/8/4K3/8/8/8/8/Q7\n}\n"
           "/* about the second one */\n2 #2 { FEN: 6k1/8/6K1/8/8/8/8/R7 }\n// the end\n";
  }
};

TEST_F(CollectionComments, ASaveFromTheWindowKeepsEveryComment) {
  GoTo(1);
  Shown()->m_wsDescription = "changed";
  Command(CMD_SAVE);
  const std::string saved = TScratchWorkingDirectory::Read(m_sPath);
  const std::size_t first = saved.find("// my notes on this collection\n1 #2");
  const std::size_t second = saved.find("/* about the second one */\n2 #2");
  EXPECT_NE(first, std::string::npos) << saved;
  EXPECT_NE(second, std::string::npos) << saved;
  EXPECT_LT(first, second);
  EXPECT_TRUE(saved.ends_with("// the end\n")) << saved;
  EXPECT_NE(saved.find("changed"), std::string::npos);
  const TChessProblemFile again = ReadSaved();
  ASSERT_EQ(again.m_mapProblems.size(), 2u);
  EXPECT_EQ(again.m_sTrailingComments, "// the end\n");
}

// Every command of the editing, clipboard, variant, find, transform and
// dialog menus does its work (dialogs are cancelled, addresses caught).
TEST_F(DefaultFiles, CommandsOfTheWindowMenusAreAllAvailable) {
  SetModalDialogHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
  SetExternalUrlHook([](const QUrl&) {});
  const int commands[] = {CMD_COPY,
                          CMD_ACCEL_COPY,
                          CMD_COPY_FULL_FEN,
                          CMD_ACCEL_COPY_FEN,
                          CMD_COPY_WITHOUT_VARIANTS,
                          CMD_COPY_WITHOUT_VARIANTS_OR_TAGS,
                          CMD_COPY_POSITION,
                          CMD_COPY_POSITION_FEN,
                          CMD_COPY_MOVES_FULL,
                          CMD_COPY_MOVES_SHORT,
                          CMD_COPY_VARIANTS_FULL,
                          CMD_COPY_VARIANTS_SHORT,
                          CMD_PASTE,
                          CMD_ACCEL_PASTE,
                          CMD_PASTE_MIRRORED,
                          CMD_SWAP_COLOURS,
                          CMD_ROTATE_POSITION,
                          CMD_SHIFT_LEFT,
                          CMD_SHIFT_RIGHT,
                          CMD_SHIFT_UP,
                          CMD_SHIFT_DOWN,
                          CMD_UNDO_MOVE,
                          CMD_REDO_MOVE,
                          CMD_UNDO_EDIT,
                          CMD_REDO_EDIT,
                          CMD_TAG_ADD,
                          CMD_TAG_REMOVE,
                          CMD_EDIT_DESCRIPTION,
                          CMD_SAVE_MAIN_VARIANT,
                          CMD_SAVE_VARIANT,
                          CMD_SHOW_MAIN_VARIANT,
                          CMD_SHOW_VARIANT,
                          CMD_RENAME_VARIANT,
                          CMD_REMOVE_VARIANT,
                          CMD_FIND,
                          CMD_ACCEL_FIND,
                          CMD_FIND_NEXT,
                          CMD_FIND_PREVIOUS,
                          CMD_FIND_SIMILAR,
                          CMD_OPTIONS,
                          CMD_SORT_INDICATIONS,
                          CMD_SAVE_TEMP_REGISTER,
                          CMD_SAVE_TEMP_REGISTER_AS,
                          CMD_FIND_IN_PDB,
                          CMD_POSITION_ID,
                          CMD_ABOUT,
                          CMD_QUICK_START,
                          CMD_OPEN_README,
                          CMD_NEW_MOVE_TASK};
  SetClipboard("4k3/8/8/8/8/8/8/R3K3");
  for (const int id : commands) {
    m_vMessages.clear();
    Command(id);
    QApplication::processEvents();
    for (const TMessageBoxCall& call : m_vMessages) EXPECT_NE(call.m_sText, kNotAvailable) << "command " << id;
  }
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<TAboutWindow*>(widget)) widget->close();
  SetModalDialogHook({});
  SetExternalUrlHook({});
}

}  // namespace
