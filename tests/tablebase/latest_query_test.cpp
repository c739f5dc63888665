// The window's way of asking: handing a position in never waits for the
// network, a position handed in while a query runs replaces the one still
// waiting and is asked when that query ends, and closing the service drops
// what waits. The server holds its replies until the test opens the gate,
// so nothing here depends on timing (this suite also runs under
// ThreadSanitizer).

#include "tablebase/latest_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "local_http_server.h"
#include "reply_gate.h"
#include "tablebase_test_support.h"

namespace {

using tbtest::QueryTarget;
using tbtest::TCallbackWait;
using tbtest::TTestBoard;
using tbtest::WaitUntil;

// Won KQK positions that differ in the Black king's square, and a reply
// whose moves are legal in each.
const char* const POSITIONS[] = {
    "8/8/8/3k4/8/8/8/KQ6 w - - 0 1",
    "8/8/8/4k3/8/8/8/KQ6 w - - 0 1",
    "8/8/5k2/8/8/8/8/KQ6 w - - 0 1",
    "8/8/8/6k1/8/8/8/KQ6 w - - 0 1",
};
constexpr const char* REPLY = R"({"category":"win","dtm":19,"dtz":19,"moves":[)"
                              R"({"uci":"b1b2","category":"loss","dtm":-18,"dtz":-18},)"
                              R"({"uci":"a1a2","category":"loss","dtm":-20,"dtz":-20}]})";

class LatestQueryTest : public ::testing::Test {
 protected:
  LatestQueryTest()
      : m_Server([this](const std::string& target) {
          m_Gate.Pass();
          return m_Replies(target);
        }),
        m_pService(std::make_unique<TTablebaseService>(m_Server.Address(), tbtest::PatientLimits())) {
    for (const char* fen : POSITIONS) {
      m_vBoards.push_back(std::make_unique<TTestBoard>(fen));
      m_Replies.Set(QueryTarget(m_vBoards.back()->Board()), {200, REPLY});
    }
  }
  // The service first: its close cancels what the gate still holds.
  ~LatestQueryTest() override {
    m_Gate.Open();
    m_pService.reset();
  }

  TTablebaseSettings Settings() const { return tbtest::SettingsIn(m_Folder.Path()); }
  TChessboard* Board(int i) { return m_vBoards[static_cast<std::size_t>(i)]->Board(); }
  std::string Target(int i) { return QueryTarget(Board(i)); }

  tbtest::TScratchFolder m_Folder;
  TReplyGate m_Gate;
  TCannedReplies m_Replies;
  TLocalHttpServer m_Server;
  std::unique_ptr<TTablebaseService> m_pService;
  std::vector<std::unique_ptr<TTestBoard>> m_vBoards;
};

TEST_F(LatestQueryTest, AskingNeverWaitsAndThePositionHandedInLastIsAsked) {
  TLatestTablebaseQuery latest(*m_pService);
  TCallbackWait answers;
  m_Gate.Close();
  EXPECT_EQ(latest.Ask(Board(0), Settings(), answers.Callback()), TB_START_THREAD);
  ASSERT_TRUE(WaitUntil([&] { return m_Server.RequestCount(Target(0)) == 1; }));
  // The first reply is held: each of these returns all the same.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(latest.Ask(Board(i), Settings(), answers.Callback()), TB_START_THREAD) << i;
  EXPECT_FALSE(m_Gate.HeldTooLong());
  EXPECT_FALSE(latest.IsIdle());
  EXPECT_EQ(m_Server.RequestCount(), 1);
  m_Gate.Open();
  const auto calls = answers.WaitFor(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(tbtest::QueryKey(Board(0)), TB_QUERY_ANSWERED));
  EXPECT_EQ(calls[1], std::make_pair(tbtest::QueryKey(Board(3)), TB_QUERY_ANSWERED));
  ASSERT_TRUE(WaitUntil([&] { return latest.IsIdle(); }));
  // The positions passed over on the way were never asked.
  EXPECT_EQ(m_Server.RequestCount(Target(1)), 0);
  EXPECT_EQ(m_Server.RequestCount(Target(2)), 0);
  EXPECT_EQ(m_Server.RequestCount(Target(3)), 1);
  const TTablebaseEntry last = m_pService->Cache().FindTablebaseCacheEntry(Board(3));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->m_shCount, 2);
  EXPECT_EQ(m_pService->QueriesInFlight().load(), 0);
  // Idle again: the next position starts a new query thread.
  m_pService->Cache().ClearTablebaseCache();
  EXPECT_EQ(latest.Ask(Board(1), Settings(), answers.Callback()), TB_START_THREAD);
  EXPECT_EQ(answers.WaitFor(3).size(), 3u);
  EXPECT_EQ(m_Server.RequestCount(Target(1)), 1);
}

TEST_F(LatestQueryTest, PositionsNotToBeAskedAreRefusedAtOnce) {
  TLatestTablebaseQuery latest(*m_pService);
  TTestBoard eightMen("k7/pppp4/8/8/8/8/PP6/K7 w - - 0 1");
  EXPECT_EQ(latest.Ask(eightMen.Board(), Settings(), {}), TB_START_NOT_ASKED);
  TTablebaseSettings off = Settings();
  off.m_shLichessLevels = -1;
  EXPECT_EQ(latest.Ask(Board(0), off, {}), TB_START_NOT_ASKED);
  EXPECT_TRUE(latest.IsIdle());
  EXPECT_EQ(m_Server.RequestCount(), 0);
}

TEST_F(LatestQueryTest, AFailedPositionIsAskedAgainWhenHandedInLater) {
  TLatestTablebaseQuery latest(*m_pService);
  TCallbackWait answers;
  TTablebaseSettings settings = Settings();
  settings.m_nRetryFailedAfterMs = 0;
  m_Replies.Set(Target(0), {503, REPLY});
  EXPECT_EQ(latest.Ask(Board(0), settings, answers.Callback()), TB_START_THREAD);
  EXPECT_EQ(answers.WaitFor(1)[0].second, TB_QUERY_NOTHING);
  ASSERT_TRUE(WaitUntil([&] { return latest.IsIdle(); }));
  m_Replies.Set(Target(0), {200, REPLY});
  EXPECT_EQ(latest.Ask(Board(0), settings, answers.Callback()), TB_START_THREAD);
  EXPECT_EQ(answers.WaitFor(2)[1].second, TB_QUERY_ANSWERED);
  EXPECT_EQ(m_Server.RequestCount(Target(0)), 2);
}

TEST_F(LatestQueryTest, ClosingTheServiceDropsWhatWaits) {
  auto latest = std::make_unique<TLatestTablebaseQuery>(*m_pService);
  TCallbackWait answers;
  m_Gate.Close();
  EXPECT_EQ(latest->Ask(Board(0), Settings(), answers.Callback()), TB_START_THREAD);
  ASSERT_TRUE(WaitUntil([&] { return m_Server.RequestCount(Target(0)) == 1; }));
  EXPECT_EQ(latest->Ask(Board(1), Settings(), answers.Callback()), TB_START_THREAD);
  // The object may go before the service: its thread keeps what it needs.
  latest.reset();
  m_pService.reset();
  const auto calls = answers.WaitFor(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].second, TB_QUERY_NOTHING);
  EXPECT_EQ(m_Server.RequestCount(Target(1)), 0);
}

}  // namespace
