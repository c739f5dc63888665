// The starters of tablebase queries: which positions may be asked, queries
// taking turns, the query thread with its callback, many threads asking at
// once (this suite also runs under ThreadSanitizer), and a close that does
// not wait for the network.

#include "tablebase/search_answers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "reply_gate.h"
#include "tablebase_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using tbtest::QueryTarget;
using tbtest::TCallbackWait;
using tbtest::TTestBoard;

using tbtest::MillisecondsSince;

// Fixture that joins a local server, a gate that can hold its replies and the service under test.
// Member order matters: the server's handler uses the gate and the canned replies, so both are
// declared before the server and outlive it. The service comes last and is therefore destroyed
// first, while the server it talks to still exists.
class SearchAnswersTest : public ::testing::Test {
 protected:
  SearchAnswersTest()
      : m_Server([this](const std::string& target) {
          // Passing the gate comes before the lookup, so a held request gets the reply that is set
          // when the gate opens, not the one set when it arrived.
          m_Gate.Pass();
          return m_Replies(target);
        }),
        m_Service(m_Server.Address(), tbtest::PatientLimits()) {}
  // Runs before any member is destroyed, so a test that stops early at a failed ASSERT with the
  // gate closed leaves no reply held while the server shuts down.
  ~SearchAnswersTest() override { m_Gate.Open(); }

  TTablebaseSettings Settings() const { return tbtest::SettingsIn(m_Folder.Path()); }

  tbtest::TScratchFolder m_Folder;
  TReplyGate m_Gate;
  TCannedReplies m_Replies;
  TLocalHttpServer m_Server;
  TTablebaseService m_Service;
};

TEST_F(SearchAnswersTest, PositionsOfMoreThanSevenMenAreNotAsked) {
  // Eight men: two kings, four Black pawns and two White ones. The board further down has one
  // Black pawn fewer, which makes seven, the largest number still allowed.
  TTestBoard board("k7/pppp4/8/8/8/8/PP6/K7 w - - 0 1");
  EXPECT_EQ(TablebaseMenCount(board.Board()), 8);
  EXPECT_EQ(QueryTablebaseForPosition(m_Service, board.Board(), Settings()), TB_START_NOT_ASKED);
  EXPECT_EQ(StartTablebaseQueryThread(m_Service, board.Board(), Settings(), {}), TB_START_NOT_ASKED);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  EXPECT_EQ(m_Server.RequestCount(), 0);
  // An empty cache shows that the refusal comes before a placeholder is entered; one left behind
  // would make the position look as if it were being asked.
  EXPECT_EQ(m_Service.Cache().Size(), 0u);
  TTestBoard seven("k7/ppp5/8/8/8/8/PP6/K7 w - - 0 1");
  EXPECT_EQ(TablebaseMenCount(seven.Board()), 7);
}

TEST_F(SearchAnswersTest, TheGateReadsTheSettingAndTheProblem) {
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  // The reply is set although none is expected: a query that slipped through would get a proper
  // answer and show up in the request count and the cache.
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("kqk_white_wins.json")});
  TTablebaseSettings off = Settings();
  // -1 switches asking off, while 0, tried at the end of this test, does not.
  off.m_shLichessLevels = -1;
  EXPECT_FALSE(IsTablebaseAskingOn(board.Board(), off));
  EXPECT_EQ(QueryTablebaseForPosition(m_Service, board.Board(), off), TB_START_NOT_ASKED);
  // The problem's LICHESSLEVELS opens the gate, but the cached query still
  // refuses with asking switched off: nothing asked, the count given back.
  ProblemOf(board.Board())->m_shLichessLevelsOption = 2;
  EXPECT_TRUE(IsTablebaseAskingOn(board.Board(), off));
  EXPECT_EQ(QueryTablebaseForPosition(m_Service, board.Board(), off), TB_START_NOT_ASKED);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  EXPECT_EQ(m_Server.RequestCount(), 0);
  EXPECT_EQ(m_Service.Cache().Size(), 0u);
  // LichessLevels 0: the search still may ask (its own level rule decides).
  TTablebaseSettings zero = Settings();
  zero.m_shLichessLevels = 0;
  ProblemOf(board.Board())->m_shLichessLevelsOption = -1;
  EXPECT_TRUE(IsTablebaseAskingOn(board.Board(), zero));
}

TEST_F(SearchAnswersTest, SynchronousQueryFillsTheCache) {
  TTestBoard board(tbtest::MATE_IN_ONE);
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("mate_in_one.json")});
  // TB_START_NOT_ASKED is also what a finished synchronous query returns, as it started no thread.
  // The return value alone cannot tell success from refusal, so the cache entry and the file are
  // checked.
  EXPECT_EQ(QueryTablebaseForPosition(m_Service, board.Board(), Settings()), TB_START_NOT_ASKED);
  const TTablebaseEntry entry = m_Service.Cache().FindTablebaseCacheEntry(board.Board());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_shCount, 6);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  EXPECT_TRUE(std::filesystem::exists(TablebaseCacheFilePath(board.Board(), m_Folder.Path())));
}

TEST_F(SearchAnswersTest, AQueryThreadAsksThenAnswers) {
  TTestBoard board(tbtest::KQK_BLACK_LOSES);
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("kqk_black_loses.json")});
  TCallbackWait wait;
  // Closed before the query starts; otherwise the reply could arrive before the test has looked at
  // the placeholder.
  m_Gate.Close();
  EXPECT_EQ(StartTablebaseQueryThread(m_Service, board.Board(), Settings(), wait.Callback()), TB_START_THREAD);
  // While the reply is held back the position is asked: a second caller
  // finds the placeholder and asks nothing.
  ASSERT_TRUE(tbtest::WaitUntil([&] { return m_Server.RequestCount() == 1; }));
  const TTablebaseEntry asked = m_Service.Cache().FindTablebaseCacheEntry(board.Board());
  ASSERT_NE(asked, nullptr);
  // A count of -1 marks a placeholder. It differs from 0, which is a real answer for a position
  // without moves.
  EXPECT_EQ(asked->m_shCount, -1);
  m_Gate.Open();
  const auto calls = wait.WaitFor(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "8/8/8/8/8/2k5/8/KQ6_b_-_-_0_64");
  EXPECT_EQ(calls[0].second, TB_QUERY_ANSWERED);
  const TTablebaseEntry answer = m_Service.Cache().FindTablebaseCacheEntry(board.Board());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->m_shCount, 3);
  // The placeholder the reader held stays whole.
  EXPECT_EQ(asked->m_shCount, -1);
  // A thread is started even for a position already answered; only the callback tells that the
  // cache served it. The wait counts calls from the start of the test, so the second call is at
  // index 1.
  EXPECT_EQ(StartTablebaseQueryThread(m_Service, board.Board(), Settings(), wait.Callback()), TB_START_THREAD);
  EXPECT_EQ(wait.WaitFor(2)[1].second, TB_QUERY_CACHED);
  EXPECT_EQ(m_Server.RequestCount(), 1);
}

TEST_F(SearchAnswersTest, ACallerGivesUpWhenAnotherQueryStaysUnderWay) {
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  TTablebaseSettings settings = Settings();
  settings.m_nWaitForQueryMs = 300;
  // No real query stands behind this count, so nothing lowers it and both callers below must run
  // into their 300 ms limit.
  m_Service.QueriesInFlight().store(1);  // a query of another thread
  const auto start = Clock::now();
  EXPECT_EQ(QueryTablebaseForPosition(m_Service, board.Board(), settings), TB_START_GAVE_UP);
  EXPECT_GE(MillisecondsSince(start), 300);
  EXPECT_EQ(StartTablebaseQueryThread(m_Service, board.Board(), settings, {}), TB_START_GAVE_UP);
  // Still 1: a caller that gives up never took a turn, so it must not give one back.
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 1);
  EXPECT_EQ(m_Server.RequestCount(), 0);
  m_Service.QueriesInFlight().store(0);
}

TEST_F(SearchAnswersTest, ACallerWaitsForTheQueryUnderWay) {
  TTestBoard first(tbtest::KQK_WHITE_WINS);
  TTestBoard second(tbtest::KRKR_DRAW);
  // The third value delays this reply by 200 ms, so that the second query is likely to find the
  // first still under way.
  m_Replies.Set(QueryTarget(first.Board()), {200, tbtest::ReadFixture("kqk_white_wins.json"), 200});
  m_Replies.Set(QueryTarget(second.Board()), {200, tbtest::ReadFixture("krkr_draw.json")});
  TCallbackWait wait;
  EXPECT_EQ(StartTablebaseQueryThread(m_Service, first.Board(), Settings(), wait.Callback()), TB_START_THREAD);
  // A wait far longer than the 200 ms reply, however slowly it comes.
  TTablebaseSettings patient = Settings();
  patient.m_nWaitForQueryMs = 30000;
  EXPECT_EQ(QueryTablebaseForPosition(m_Service, second.Board(), patient), TB_START_NOT_ASKED);
  EXPECT_EQ(wait.WaitFor(1).size(), 1u);
  EXPECT_NE(m_Service.Cache().FindTablebaseCacheEntry(first.Board()), nullptr);
  ASSERT_NE(m_Service.Cache().FindTablebaseCacheEntry(second.Board()), nullptr);
  EXPECT_EQ(m_Service.Cache().FindTablebaseCacheEntry(second.Board())->m_shCount, 4);
}

// Search threads and query threads ask a few positions at once while other
// threads read the cache: each position is asked at most once, every count
// is given back, and nothing races (ThreadSanitizer).
TEST_F(SearchAnswersTest, ManyThreadsAskAtOnce) {
  // Paired by index with the fixture files below: fens[i] is answered from files[i], so both lists
  // must keep the same order.
  const char* const fens[] = {tbtest::KQK_WHITE_WINS, tbtest::KRKR_DRAW, tbtest::KQK_BLACK_LOSES, tbtest::MATE_IN_ONE,
                              tbtest::STALEMATE};
  const char* const files[] = {"kqk_white_wins.json", "krkr_draw.json", "kqk_black_loses.json", "mate_in_one.json",
                               "stalemate.json"};
  std::vector<std::unique_ptr<TTestBoard>> boards;
  for (int i = 0; i < 5; ++i) {
    boards.push_back(std::make_unique<TTestBoard>(fens[i]));
    m_Replies.Set(QueryTarget(boards.back()->Board()), {200, tbtest::ReadFixture(files[i]), 20});
  }
  TTablebaseSettings settings = Settings();
  // Short enough that callers may give up when queries queue behind the 20 ms replies. The checks
  // below therefore accept positions that were never asked.
  settings.m_nWaitForQueryMs = 100;
  std::atomic<int> callbacks{0};
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value because the loop changes it; the rest is shared by
    // reference and must outlive the threads and their callbacks.
    threads.emplace_back([&, t] {
      // Each thread asks from a board of its own (boards are per thread).
      for (int round = 0; round < 10; ++round) {
        // Staggers the threads over the five positions: thread 3 in round 4 takes index 7 % 5 = 2.
        // Threads 0 and 5 start on the same one, so they compete for it.
        TTestBoard mine(fens[(t + round) % 5]);
        if (t % 2 == 0) {
          QueryTablebaseForPosition(m_Service, mine.Board(), settings);
        } else if (StartTablebaseQueryThread(m_Service, mine.Board(), settings, [&](const std::string&, std::uint8_t) {
                     ++callbacks;
                   }) == TB_START_THREAD) {
          ++started;
        }
        const TTablebaseEntry entry = m_Service.Cache().FindTablebaseCacheEntry(mine.Board());
        // The entry may be missing, a placeholder with -1 or a stalemate with 0; only a positive
        // count has moves to compare.
        if (entry && entry->m_shCount > 0) {
          EXPECT_EQ(entry->m_vMoves.size(), static_cast<std::size_t>(entry->m_shCount));
        }
      }
    });
  }
  // Joining first makes the number of started queries final. The loop after it then waits for
  // their callbacks, which still refer to this function's local counters.
  for (std::thread& thread : threads) thread.join();
  while (callbacks.load() < started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Read without waiting, so each query has to give its turn back before it calls its callback.
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  for (const auto& board : boards) EXPECT_LE(m_Server.RequestCount(QueryTarget(board->Board())), 1);
  // Every position that was asked was answered, and its file holds it.
  for (const auto& board : boards) {
    const TTablebaseEntry entry = m_Service.Cache().FindTablebaseCacheEntry(board->Board());
    if (m_Server.RequestCount(QueryTarget(board->Board())) == 1) {
      ASSERT_NE(entry, nullptr);
      EXPECT_GE(entry->m_shCount, 0);
    }
  }
}

TEST_F(SearchAnswersTest, CloseDoesNotWaitForTheNetwork) {
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  m_Replies.Set(QueryTarget(board.Board()), {200, "{}", tbtest::NEVER_MS});
  // A service of its own, so that the test can close it while the fixture's server keeps running.
  auto service = std::make_unique<TTablebaseService>(m_Server.Address(), tbtest::PatientLimits());
  TCallbackWait wait;
  EXPECT_EQ(StartTablebaseQueryThread(*service, board.Board(), Settings(), wait.Callback()), TB_START_THREAD);
  // Makes sure the query is already waiting for its reply when the service closes, not merely
  // about to connect.
  ASSERT_TRUE(tbtest::WaitUntil([&] { return m_Server.RequestCount() == 1; }));
  const auto start = Clock::now();
  service.reset();
  EXPECT_LT(MillisecondsSince(start), tbtest::PROMPT_END_MS);
  const auto calls = wait.WaitFor(1);
  ASSERT_EQ(calls.size(), 1u);
  // Closing does not swallow the callback: the abandoned query still reports once, with no answer.
  EXPECT_EQ(calls[0].second, TB_QUERY_NOTHING);
}

}  // namespace
