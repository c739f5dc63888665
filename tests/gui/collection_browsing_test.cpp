// Browsing a collection through the window's commands: a copy of the sample
// collection that uses every part of the .cp format is opened, walked with
// next and previous, saved and opened again; nothing may be lost on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/busy_state.h"
#include "gui/edit_history.h"
#include "gui/file_dialogs.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/settings_file.h"
#include "gui/shown_board.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"
#include "problem/problem_file_reader.h"
#include "problem/problem_file_writer.h"

namespace {

// Command ids of the File and Problem menus.
constexpr int CMD_OPEN = 122;
constexpr int CMD_SAVE = 123;
constexpr int CMD_NEXT = 145;
constexpr int CMD_PREVIOUS = 146;
constexpr int CMD_FIRST = 159;
constexpr int CMD_LAST = 160;

const std::string kSample = std::string(TESSARINE_PROBLEM_DATA_DIR) + "/every_feature.cp";

// Each problem's id with its definition as the writer puts it.
std::map<std::int32_t, std::string> Definitions(const TChessProblemFile& collection) {
  std::map<std::int32_t, std::string> texts;
  for (const auto& [id, problem] : collection.m_mapProblems)
    if (problem) texts[id] = ProblemDefinitionText(problem, true);
  return texts;
}

std::int32_t ShownId() {
  const TChessProblem* problem = CurrentProblemOrNull();
  return problem ? problem->m_nId : -1;
}

// The shown board belongs to the current problem.
void ExpectShownBoardOf(std::int32_t id) {
  const TChessProblem* problem = CurrentProblemOrNull();
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(problem->m_nId, id);
  ASSERT_NE(g_ShownBoard, nullptr);
  EXPECT_TRUE(g_ShownBoard == problem->m_pStartBoard || g_ShownBoard == problem->m_pCurrentBoard) << "problem " << id;
}

class CollectionBrowsing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsToDefaults();
    ResetWindow();
    SetMessageBoxHook([this](const TMessageBoxCall& call) {
      m_vMessages.push_back(call);
      // Questions are declined: no new problem after the last, no second
      // thoughts on saving.
      const unsigned kind = call.m_uFlags & 0xF;
      return kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    SetFileDialogHook([this](bool, const std::string&) { return m_sDialogAnswer; });
    m_sCopy = m_Dir.File("collection.cp");
    std::filesystem::copy_file(kSample, m_sCopy);
    m_Window = std::make_unique<TMainWindow>();
    m_Window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    m_Window.reset();
    SetMessageBoxHook({});
    SetFileDialogHook({});
    ResetWindow();
  }

  static void ResetWindow() {
    ClearEditHistory();
    EditHistoryState().m_ProblemHistory.clear();
    EditHistoryState().m_nProblemHistoryPos = -1;
    g_ShownBoard = nullptr;
    ShownBoardState().m_pLastShownProblem = nullptr;
    g_ProblemFile.DeleteAllProblems();
    g_ProblemFile.CloseChangeNotification();
    g_ProblemFile.m_wsPath.clear();
    g_CurrentProblem = g_ProblemFile.m_mapProblems.end();
    BusyState().m_BusyProblems.m_setIds.clear();
    BusyState().m_StoppingProblems.m_setIds.clear();
    BusyState().m_bShownProblemBusy = 0;
    PaintSync().m_bWindowReady.store(1);
    WindowState().m_bPositionFixed = 1;
  }

  // Opens the file through the Open command, its dialog answered with it.
  void Open(const std::string& path) {
    m_sDialogAnswer = path;
    m_Window->OnCommand(CMD_OPEN);
    m_sDialogAnswer.clear();
  }

  TScratchWorkingDirectory m_Dir;
  std::string m_sCopy;
  std::string m_sDialogAnswer;
  std::unique_ptr<TMainWindow> m_Window;
  std::vector<TMessageBoxCall> m_vMessages;
};

TEST_F(CollectionBrowsing, OpenShowsTheFirstProblemOfTheCopy) {
  Open(m_sCopy);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  EXPECT_EQ(g_ProblemFile.m_wsPath, m_sCopy);
  // Ids 1, 2, 3, 5 and 7 (the second block of 7 replaced the first).
  std::vector<std::int32_t> ids;
  for (const auto& entry : g_ProblemFile.m_mapProblems) ids.push_back(entry.first);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 5, 7}));
  ExpectShownBoardOf(1);
  EXPECT_EQ(m_Window->windowTitle(), QString::fromUtf8(("Tessarine - " + m_sCopy).c_str()));
}

TEST_F(CollectionBrowsing, NextAndPreviousWalkTheIdsInOrder) {
  Open(m_sCopy);
  ASSERT_EQ(ShownId(), 1);
  for (std::int32_t id : {2, 3, 5, 7}) {
    m_Window->OnCommand(CMD_NEXT);
    ExpectShownBoardOf(id);
  }
  // Problem 5 keeps a main variant that does not fit its position: showing
  // it said so.
  m_vMessages.clear();
  // Forward from the last problem asks whether to make a new one; No keeps
  // the collection and the shown problem.
  m_Window->OnCommand(CMD_NEXT);
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_uFlags & 0xF, static_cast<unsigned>(MB_YESNO));
  EXPECT_EQ(g_ProblemFile.m_mapProblems.size(), 5u);
  ExpectShownBoardOf(7);
  for (std::int32_t id : {5, 3, 2, 1}) {
    m_Window->OnCommand(CMD_PREVIOUS);
    ExpectShownBoardOf(id);
  }
  // Back from the first problem goes round to the last.
  m_Window->OnCommand(CMD_PREVIOUS);
  ExpectShownBoardOf(7);
  m_Window->OnCommand(CMD_FIRST);
  ExpectShownBoardOf(1);
  m_Window->OnCommand(CMD_LAST);
  ExpectShownBoardOf(7);
  // The question, and the invalid variant of problem 5 once more.
  ASSERT_EQ(m_vMessages.size(), 2u);
  EXPECT_EQ(m_vMessages[1].m_sText, "Move Hd1-h5 in the stored variant is invalid");
}

TEST_F(CollectionBrowsing, ShownProblemFollowsItsOwnFields) {
  Open(m_sCopy);
  // The selfmate of problem 2 and the game of problem 3 keep their kinds
  // while they are shown.
  m_Window->OnCommand(CMD_NEXT);
  ASSERT_EQ(ShownId(), 2);
  EXPECT_EQ(CurrentProblemOrNull()->m_nType, PROBLEM_SELFMATE);
  EXPECT_EQ(CurrentProblemOrNull()->m_wsDescription, "Selfmate read from a FEN placement");
  m_Window->OnCommand(CMD_NEXT);
  ASSERT_EQ(ShownId(), 3);
  EXPECT_EQ(CurrentProblemOrNull()->m_wsDescription, "An opening with en passant and castling on both sides");
  m_Window->OnCommand(CMD_PREVIOUS);
  m_Window->OnCommand(CMD_PREVIOUS);
  ASSERT_EQ(ShownId(), 1);
  EXPECT_EQ(CurrentProblemOrNull()->m_nType, PROBLEM_DIRECT_MATE);
  EXPECT_EQ(CurrentProblemOrNull()->m_nPlies, 3);
}

// A solve kept running while the user browses on searches on its problem's
// start board: coming back to the problem shows the board as the solve has
// it, without setting it up again (the set-up recounts the men and clears
// the heuristics under the solve's feet). Once the problem is idle, coming
// back sets it up as usual.
TEST_F(CollectionBrowsing, ComingBackToAProblemBeingSolvedLeavesItsBoardToTheSolve) {
  Open(m_sCopy);
  ASSERT_EQ(ShownId(), 1);
  TChessboard* start = CurrentProblemOrNull()->m_pStartBoard;
  ASSERT_EQ(g_ShownBoard, start);
  // What a solve's root carries while it searches under heuristics.
  start->m_uiSpecialHeuristics = 0x12;
  start->m_usNodeFlags = NF_LIGHT_MATERIAL;
  const TChessboard solving = *start;
  SetCurrentProblemBusy(true);
  // No to the pending-search question keeps the solve.
  m_Window->OnCommand(CMD_NEXT);
  ASSERT_EQ(ShownId(), 2);
  m_Window->OnCommand(CMD_PREVIOUS);
  ASSERT_EQ(ShownId(), 1);
  EXPECT_EQ(g_ShownBoard, start);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(start), static_cast<const void*>(&solving), sizeof solving), 0);
  EXPECT_EQ(start->m_uiSpecialHeuristics, 0x12u);
  SetCurrentProblemBusy(false);
  m_Window->OnCommand(CMD_NEXT);
  m_Window->OnCommand(CMD_PREVIOUS);
  ASSERT_EQ(ShownId(), 1);
  EXPECT_EQ(start->m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(start->m_usNodeFlags, 0u);
}

TEST_F(CollectionBrowsing, SaveAfterBrowsingAndReopenLosesNothing) {
  TChessProblemFile original;
  ReadProblemFileInto(kSample, original, false);
  const auto before = Definitions(original);
  ASSERT_EQ(before.size(), 5u);

  Open(m_sCopy);
  ASSERT_EQ(Definitions(g_ProblemFile), before);
  // Visit every problem, both ways, then save from the middle.
  for (int i = 0; i < 4; ++i) m_Window->OnCommand(CMD_NEXT);
  for (int i = 0; i < 2; ++i) m_Window->OnCommand(CMD_PREVIOUS);
  ASSERT_EQ(ShownId(), 3);
  m_vMessages.clear();
  m_Window->OnCommand(CMD_SAVE);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  EXPECT_EQ(Definitions(g_ProblemFile), before);
  // The writer's form differs from the hand-made sample: the file was written.
  EXPECT_NE(TScratchWorkingDirectory::Read(m_sCopy), TScratchWorkingDirectory::Read(kSample));

  // The saved file, read on its own and through the Open command.
  TChessProblemFile saved;
  ReadProblemFileInto(m_sCopy, saved, false);
  EXPECT_EQ(Definitions(saved), before);
  Open(m_sCopy);
  EXPECT_TRUE(m_vMessages.empty()) << m_vMessages.front().m_sText;
  const auto after = Definitions(g_ProblemFile);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [id, text] : before) EXPECT_EQ(after.at(id), text) << "problem " << id;
  ExpectShownBoardOf(1);

  // Field by field for what the text might hide.
  for (const auto& [id, problem] : original.m_mapProblems) {
    const TChessProblem* reopened = g_ProblemFile.m_mapProblems.at(id);
    EXPECT_EQ(reopened->m_nType, problem->m_nType) << id;
    EXPECT_EQ(reopened->m_nPlies, problem->m_nPlies) << id;
    EXPECT_EQ(reopened->m_wsDescription, problem->m_wsDescription) << id;
    EXPECT_EQ(reopened->m_setTags, problem->m_setTags) << id;
    EXPECT_EQ(reopened->m_mapVariants.size(), problem->m_mapVariants.size()) << id;
    EXPECT_EQ(0, std::memcmp(reopened->m_pStartBoard->m_ucSquares, problem->m_pStartBoard->m_ucSquares, 64)) << id;
  }

  // A second save of the reopened collection writes the same file again.
  const std::string first = TScratchWorkingDirectory::Read(m_sCopy);
  m_Window->OnCommand(CMD_NEXT);
  m_Window->OnCommand(CMD_SAVE);
  EXPECT_EQ(TScratchWorkingDirectory::Read(m_sCopy), first);
}

}  // namespace
