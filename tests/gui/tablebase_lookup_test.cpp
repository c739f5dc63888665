// The window's tablebase look-ups: the shown board is asked through the
// client (a server of the test's own), its answer fills the position
// details, without a network the details say the tablebase is not
// available, with asking switched off nothing is asked, and switching
// problems never waits for the network.
#include "gui/tablebase_lookup.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "gui/main_window.h"
#include "gui/moves_panel.h"
#include "gui/problem_navigation.h"
#include "gui/settings_file.h"
#include "gui/window_state.h"
#include "gui_test_support.h"
#include "local_http_server.h"
#include "patient_http_limits.h"
#include "reply_gate.h"
#include "shown_problem_fixture.h"

namespace {

constexpr const char* KQK = "8/8/8/3k4/8/8/8/KQ6 w - - 0 1";
constexpr const char* KQK_TARGET = "standard?fen=8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64";
constexpr const char* KQK_REPLY = R"({"category":"win","dtm":17,"dtz":17,"moves":[)"
                                  R"({"uci":"b1b5","category":"loss","dtm":-16,"dtz":-16},)"
                                  R"({"uci":"a1b2","category":"loss","dtm":-18,"dtz":-18},)"
                                  R"({"uci":"b1e4","category":"draw","dtm":null,"dtz":0}]})";

class WindowTablebaseTest : public ShownProblemTest {
 protected:
  WindowTablebaseTest()
      : m_Server([this](const std::string& target) {
          m_Gate.Pass();
          return m_Replies(target);
        }) {}
  // The window first: the state the fixture and the tests set is the
  // window's.
  void SetUp() override {
    m_pWindow = std::make_unique<TMainWindow>();
    ShownProblemTest::SetUp();
    ResetSettingsToDefaults();
  }
  void TearDown() override {
    m_Gate.Open();
    CloseWindowTablebase();
    ResetSettingsToDefaults();
    ShownProblemTest::TearDown();
    m_pWindow.reset();
  }

  // Until the shown boards' queries have ended and their answers were
  // handled (bounded, so that a lost query fails instead of hanging).
  static void WaitForQueries() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!IsWindowTablebaseIdle() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(IsWindowTablebaseIdle());
    QApplication::processEvents();
  }
  // Paints the window with the position details tab chosen.
  QImage PaintDetails() {
    MovesPanel().m_ucDetailsTab = 1;
    m_pWindow->show();
    QApplication::processEvents();
    return m_pWindow->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  static bool HasInkIn(const QImage& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  }

  TScratchWorkingDirectory m_Folder;
  std::unique_ptr<TMainWindow> m_pWindow;
  TReplyGate m_Gate;
  TCannedReplies m_Replies;
  TLocalHttpServer m_Server;
};

TEST_F(WindowTablebaseTest, TheShownBoardIsAnsweredFromTheClient) {
  m_Replies.Set(KQK_TARGET, {200, KQK_REPLY});
  OpenWindowTablebase(m_Server.Address(), PatientHttpLimits());
  TChessProblem* problem = Show(MakeFenProblem(1, KQK, 9));
  WaitForQueries();
  EXPECT_EQ(m_Server.RequestCount(KQK_TARGET), 1);
  const std::vector<std::uint8_t> entry = WindowTablebaseEntry(problem->m_pStartBoard);
  ASSERT_EQ(entry.size(), 2u + 3 * 8);
  EXPECT_EQ(entry[0], 3);
  PaintDetails();
  EXPECT_EQ(MovesPanel().m_vDetailLines.size(), 3u);
  EXPECT_TRUE(RectsDiffer(MovesPanel().m_DetailsTabBox, TRect{}));
  // The answer went to the start position's cache file.
  EXPECT_TRUE(
      std::filesystem::exists(TablebaseCacheFilePath(problem->m_pStartBoard, ProcessInfo().m_sWorkingDirectory)));
}

TEST_F(WindowTablebaseTest, WithoutANetworkTheDetailsSayNotAvailable) {
  OpenWindowTablebase("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                      PatientHttpLimits());
  TChessProblem* problem = Show(MakeFenProblem(1, KQK, 9));
  WaitForQueries();
  const std::vector<std::uint8_t> entry = WindowTablebaseEntry(problem->m_pStartBoard);
  ASSERT_EQ(entry.size(), 2u);
  EXPECT_EQ(entry[0], 0xFF);  // count -1: asked, no answer
  const QImage image = PaintDetails();
  EXPECT_TRUE(RectsDiffer(MovesPanel().m_DetailsTabBox, TRect{}));
  EXPECT_TRUE(MovesPanel().m_vDetailLines.empty());
  EXPECT_TRUE(HasInkIn(image, 440, 130, 632, 162));
  EXPECT_TRUE(m_vMessages.empty());
}

TEST_F(WindowTablebaseTest, NothingIsAskedWhenAskingIsOffOrNoClientIsOpen) {
  m_Replies.Set(KQK_TARGET, {200, KQK_REPLY});
  TChessProblem* problem = Show(MakeFenProblem(1, KQK, 9));
  EXPECT_TRUE(WindowTablebaseEntry(problem->m_pStartBoard).empty());
  OpenWindowTablebase(m_Server.Address(), PatientHttpLimits());
  g_Settings.LichessLevels = -1;
  ShowBoard(problem->m_pStartBoard, false, false);
  WaitForQueries();
  EXPECT_EQ(m_Server.RequestCount(), 0);
  EXPECT_TRUE(WindowTablebaseEntry(problem->m_pStartBoard).empty());
  PaintDetails();
  EXPECT_FALSE(RectsDiffer(MovesPanel().m_DetailsTabBox, TRect{}));
}

// Each problem switch asks about the board it shows. While the first
// problem's reply is held back, switching on through three more returns at
// once each time (a switch that waited for the network would have waited
// for the gate), and once the reply comes the problem shown last is asked
// and its answer shown; the problems passed over are not asked.
TEST_F(WindowTablebaseTest, SwitchingProblemsNeverWaitsForTheNetwork) {
  const char* const fens[] = {KQK, "8/8/8/4k3/8/8/8/KQ6 w - - 0 1", "8/8/5k2/8/8/8/8/KQ6 w - - 0 1",
                              "8/8/8/6k1/8/8/8/KQ6 w - - 0 1"};
  const char* const targets[] = {KQK_TARGET, "standard?fen=8/8/8/4k3/8/8/8/KQ6_w_-_-_0_64",
                                 "standard?fen=8/8/5k2/8/8/8/8/KQ6_w_-_-_0_64",
                                 "standard?fen=8/8/8/6k1/8/8/8/KQ6_w_-_-_0_64"};
  constexpr const char* reply = R"({"category":"win","dtm":19,"dtz":19,"moves":[)"
                                R"({"uci":"b1b2","category":"loss","dtm":-18,"dtz":-18},)"
                                R"({"uci":"a1a2","category":"loss","dtm":-20,"dtz":-20}]})";
  m_Replies.Set(targets[0], {200, KQK_REPLY});
  for (int i = 1; i < 4; ++i) m_Replies.Set(targets[i], {200, reply});
  OpenWindowTablebase(m_Server.Address(), PatientHttpLimits());
  std::vector<TChessProblem*> problems;
  for (int i = 0; i < 4; ++i) problems.push_back(MakeFenProblem(i + 1, fens[i], 9));
  for (int i = 1; i < 4; ++i) g_ProblemFile.InsertProblem(problems[static_cast<std::size_t>(i)]);
  m_Gate.Close();
  Show(problems[0]);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m_Server.RequestCount(targets[0]) == 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(m_Server.RequestCount(targets[0]), 1);
  for (int id = 2; id <= 4; ++id) GoToProblem(id, true, true, true);
  EXPECT_FALSE(m_Gate.HeldTooLong());
  ASSERT_EQ(CurrentProblemOrNull(), problems[3]);
  EXPECT_EQ(m_Server.RequestCount(), 1);
  m_Gate.Open();
  WaitForQueries();
  EXPECT_EQ(m_Server.RequestCount(targets[3]), 1);
  EXPECT_EQ(m_Server.RequestCount(targets[1]), 0);
  EXPECT_EQ(m_Server.RequestCount(targets[2]), 0);
  const std::vector<std::uint8_t> entry = WindowTablebaseEntry(problems[3]->m_pStartBoard);
  ASSERT_EQ(entry.size(), 2u + 2 * 8);
  EXPECT_EQ(entry[0], 2);
  PaintDetails();
  EXPECT_EQ(MovesPanel().m_vDetailLines.size(), 2u);
}

TEST_F(WindowTablebaseTest, ADamagedCacheFileIsReportedInABox) {
  OpenWindowTablebase("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                      PatientHttpLimits());
  TChessProblem* problem = MakeFenProblem(1, KQK, 9);
  const std::string path = TablebaseCacheFilePath(problem->m_pStartBoard, ProcessInfo().m_sWorkingDirectory);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  TScratchWorkingDirectory::Write(path, std::string("\x05\x00XXXXX\x01\x00\x00\x00\x00\x00", 13));
  Show(problem);
  WaitForQueries();
  ASSERT_EQ(m_vMessages.size(), 1u);
  EXPECT_EQ(m_vMessages[0].m_sText, "Error reading file " + path);
  EXPECT_EQ(m_vMessages[0].m_sCaption, "Error");
}

}  // namespace
