// The cached query against a server of the test's own: an answered
// position is asked once, answers are kept in memory and appended to the
// start position's cache file, failures leave their placeholder until the
// retry delay has passed, answers that do not fit the position are no
// answer, and a server that misbehaves in any way gives "no answer" in
// bounded time with only good entries kept.

#include "tablebase/cached_query.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "local_http_server.h"
#include "tablebase/tablebase_reply.h"
#include "tablebase_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using tbtest::QueryKey;
using tbtest::QueryTarget;
using tbtest::TTestBoard;

class CachedQueryTest : public ::testing::Test {
 protected:
  CachedQueryTest()
      : m_Server([this](const std::string& target) { return m_Replies(target); }),
        m_Service(m_Server.Address(), tbtest::PatientLimits(), m_Log.Reporter()),
        m_Impatient(m_Server.Address(), tbtest::ShortLimits(), m_Log.Reporter()) {}

  TTablebaseSettings Settings() const { return tbtest::SettingsIn(m_Folder.Path()); }
  std::string CacheFile(TChessboard* board) const { return TablebaseCacheFilePath(board, m_Folder.Path()); }

  // As a starter would: count the query, then ask.
  std::uint8_t Ask(TTablebaseService& service, TChessboard* board, const TTablebaseSettings& settings) {
    service.QueriesInFlight().fetch_add(1);
    return QueryTablebaseCached(service, QueryKey(board), CacheFile(board), settings);
  }
  std::uint8_t Ask(TChessboard* board, const TTablebaseSettings& settings) { return Ask(m_Service, board, settings); }
  std::uint8_t Ask(TChessboard* board) { return Ask(board, Settings()); }
  // The service a row asks: the one with short time-outs when the row's
  // reply is held back for the time-out.
  TTablebaseService& ServiceFor(const TCannedReply& reply) { return reply.m_nDelayMs > 0 ? m_Impatient : m_Service; }

  tbtest::TScratchFolder m_Folder;
  TCannedReplies m_Replies;
  TLocalHttpServer m_Server;
  tbtest::TMessageLog m_Log;
  TTablebaseService m_Service;
  TTablebaseService m_Impatient;
};

TEST_F(CachedQueryTest, APositionIsAskedOnceAndItsAnswerKept) {
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("kqk_white_wins.json")});
  std::string calledKey;
  int calledStatus = -1;
  m_Service.QueriesInFlight().fetch_add(1);
  EXPECT_EQ(QueryTablebaseCached(m_Service, "8/8/8/3k4/8/8/8/KQ6 w - - 0 64", CacheFile(board.Board()), Settings(),
                                 [&](const std::string& key, std::uint8_t status) {
                                   calledKey = key;
                                   calledStatus = status;
                                 }),
            TB_QUERY_ANSWERED);
  EXPECT_EQ(calledKey, "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64");
  EXPECT_EQ(calledStatus, TB_QUERY_ANSWERED);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  const TTablebaseEntry entry = m_Service.Cache().FindTablebaseCacheEntry(board.Board());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_shCount, 6);
  EXPECT_EQ(entry->m_shDtm, 17);
  // Asked again: from the cache, no second request.
  EXPECT_EQ(Ask(board.Board()), TB_QUERY_CACHED);
  EXPECT_EQ(m_Server.RequestCount(), 1);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  // The answer was appended to the start position's file; a fresh cache
  // reads it back.
  EXPECT_TRUE(std::filesystem::exists(CacheFile(board.Board())));
  TTablebaseService later("", {}, {});
  EXPECT_TRUE(later.LoadTablebaseCacheFile(board.Board(), Settings()));
  const TTablebaseEntry read = later.Cache().FindTablebaseCacheEntry(board.Board());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(SameTablebaseContent(*read, *entry));
  EXPECT_TRUE(m_Log.Messages().empty());
}

// A failed query is no verdict on the position: it reads as "no answer"
// (the placeholder) and is not asked again at once, but once the retry
// delay has passed it is asked again.
TEST_F(CachedQueryTest, AFailedQueryIsAskedAgainAfterTheRetryDelay) {
  struct TRow {
    const char* m_szName;
    TCannedReply m_Reply;
  };
  const std::string good = tbtest::ReadFixture("krkr_draw.json");
  const TRow rows[] = {
      {"status 500", {500, good}},
      {"status 404", {404, good}},
      {"past the time-out", {200, good, tbtest::NEVER_MS}},
      {"cut short", {200, good, 0, true}},
  };
  TTestBoard board(tbtest::KRKR_DRAW);
  TTablebaseSettings retryAtOnce = Settings();
  retryAtOnce.m_nRetryFailedAfterMs = 0;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.m_szName);
    TTablebaseService& service = ServiceFor(row.m_Reply);
    service.Cache().ClearTablebaseCache();
    const int before = m_Server.RequestCount();
    m_Replies.Set(QueryTarget(board.Board()), row.m_Reply);
    EXPECT_EQ(Ask(service, board.Board(), Settings()), TB_QUERY_NOTHING);
    const TTablebaseEntry placeholder = service.Cache().FindTablebaseCacheEntry(board.Board());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_shCount, -1);
    EXPECT_EQ(placeholder->m_cCategory, TB_UNDETERMINED);
    // Within the delay (15 s by default) the failure stands.
    m_Replies.Set(QueryTarget(board.Board()), {200, good});
    EXPECT_EQ(Ask(service, board.Board(), Settings()), TB_QUERY_CACHED);
    EXPECT_EQ(m_Server.RequestCount(), before + 1);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(board.Board())));
    // Past it, the position is asked again and answered.
    EXPECT_EQ(Ask(service, board.Board(), retryAtOnce), TB_QUERY_ANSWERED);
    EXPECT_EQ(m_Server.RequestCount(), before + 2);
    EXPECT_EQ(service.Cache().FindTablebaseCacheEntry(board.Board())->m_shCount, 4);
    // An answer is never asked again, whatever the delay.
    EXPECT_EQ(Ask(service, board.Board(), retryAtOnce), TB_QUERY_CACHED);
    EXPECT_EQ(m_Server.RequestCount(), before + 2);
    std::filesystem::remove(CacheFile(board.Board()));
  }
  // No network at all: asked again too.
  TTablebaseService refused("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                            tbtest::ShortLimits());
  for (int round = 0; round < 2; ++round) {
    refused.QueriesInFlight().fetch_add(1);
    EXPECT_EQ(QueryTablebaseCached(refused, QueryKey(board.Board()), CacheFile(board.Board()), retryAtOnce),
              TB_QUERY_NOTHING)
        << round;
  }
  refused.QueriesInFlight().fetch_add(1);
  EXPECT_EQ(QueryTablebaseCached(refused, QueryKey(board.Board()), CacheFile(board.Board()), Settings()),
            TB_QUERY_CACHED);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  EXPECT_EQ(m_Impatient.QueriesInFlight().load(), 0);
  EXPECT_EQ(refused.QueriesInFlight().load(), 0);
}

// Answers that do not fit the asked position, or contradict themselves, are
// no answer: nothing of them is cached or written, and the window shows
// "not available" instead of moves that do not exist.
TEST_F(CachedQueryTest, AnswersThatDoNotFitThePositionAreNotKept) {
  struct TRow {
    const char* m_szName;
    std::string m_sMoves;
    const char* m_szTop;
  };
  const char* const won = R"("category":"win","dtm":17,"dtz":17)";
  const std::string b1b5 = R"({"uci":"b1b5","category":"loss","dtm":-16,"dtz":-16})";
  const TRow rows[] = {
      {"a king across the board", R"({"uci":"a1h8","category":"loss","dtm":-2,"dtz":-2})", won},
      {"from an empty square", b1b5 + R"(,{"uci":"c3c4","category":"loss","dtm":-2,"dtz":-2})", won},
      {"the other side's king", R"({"uci":"d5d6","category":"loss","dtm":-2,"dtz":-2})", won},
      {"a castling that does not exist", R"({"uci":"e1c1","category":"loss","dtm":-2,"dtz":-2})", won},
      {"the same move twice", b1b5 + "," + b1b5, won},
      {"wdl against category", b1b5, R"("wdl":-2,"category":"win","dtm":17,"dtz":17)"},
      {"a won position with a negative dtz", b1b5, R"("category":"win","dtm":17,"dtz":-17)"},
      {"a won position with a negative dtm", b1b5, R"("category":"win","dtm":-17,"dtz":17)"},
      {"a lost move with a positive dtm", R"({"uci":"b1b5","category":"loss","dtm":16,"dtz":-16})", won},
      {"a drawn move with a distance", R"({"uci":"b1e4","category":"draw","dtm":null,"dtz":3})", won},
  };
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.m_szName);
    m_Service.Cache().ClearTablebaseCache();
    m_Replies.Set(QueryTarget(board.Board()),
                  {200, std::string("{") + row.m_szTop + R"(,"moves":[)" + row.m_sMoves + "]}"});
    EXPECT_EQ(Ask(board.Board()), TB_QUERY_NOTHING);
    const TTablebaseEntry entry = m_Service.Cache().FindTablebaseCacheEntry(board.Board());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_shCount, -1);
    EXPECT_TRUE(entry->m_vMoves.empty());
    EXPECT_FALSE(std::filesystem::exists(CacheFile(board.Board())));
  }
  // The same reply with the moves of the position is kept.
  m_Service.Cache().ClearTablebaseCache();
  m_Replies.Set(QueryTarget(board.Board()), {200, std::string("{") + won + R"(,"moves":[)" + b1b5 + "]}"});
  EXPECT_EQ(Ask(board.Board()), TB_QUERY_ANSWERED);
  EXPECT_EQ(m_Service.Cache().FindTablebaseCacheEntry(board.Board())->m_shCount, 1);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
}

TEST_F(CachedQueryTest, RepliesThatFailTheCheckAreNotKept) {
  struct TRow {
    const char* m_szBody;
    std::uint8_t m_ucStatus;
  };
  const TRow rows[] = {
      {R"({"category":"unknown","dtm":6,"moves":[]})", TB_QUERY_ANSWERED},  // undetermined but measured
      {R"({"category":"unknown","dtm":null,"moves":[]})", TB_QUERY_NOTHING},
      {R"({"category":"win","dtm":3,"dtz":3})", TB_QUERY_NOTHING},  // no moves
      {R"({"category":"win","moves":[{"uci":"a1a1","category":"loss","dtm":-2}]})", TB_QUERY_NOTHING},
  };
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  for (const TRow& row : rows) {
    m_Service.Cache().ClearTablebaseCache();
    m_Replies.Set(QueryTarget(board.Board()), {200, row.m_szBody});
    EXPECT_EQ(Ask(board.Board()), row.m_ucStatus) << row.m_szBody;
    const TTablebaseEntry entry = m_Service.Cache().FindTablebaseCacheEntry(board.Board());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_shCount < 0, row.m_ucStatus == TB_QUERY_NOTHING) << row.m_szBody;
  }
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
}

TEST_F(CachedQueryTest, SwitchedOffAsksNothing) {
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("kqk_white_wins.json")});
  TTablebaseSettings off = Settings();
  off.m_shLichessLevels = -1;
  bool called = false;
  m_Service.QueriesInFlight().fetch_add(1);
  EXPECT_EQ(QueryTablebaseCached(m_Service, QueryKey(board.Board()), CacheFile(board.Board()), off,
                                 [&](const std::string&, std::uint8_t) { called = true; }),
            TB_QUERY_NOTHING);
  EXPECT_FALSE(called);
  EXPECT_EQ(m_Service.QueriesInFlight().load(), 0);
  EXPECT_EQ(m_Server.RequestCount(), 0);
  EXPECT_EQ(m_Service.Cache().Size(), 0u);
}

TEST_F(CachedQueryTest, ASecondInstanceKeepsAnswersInMemoryOnly) {
  TTestBoard board(tbtest::KQK_BLACK_LOSES);
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("kqk_black_loses.json")});
  TTablebaseSettings readOnly = Settings();
  readOnly.m_bReadOnlyFiles = true;
  EXPECT_EQ(Ask(board.Board(), readOnly), TB_QUERY_ANSWERED);
  EXPECT_NE(m_Service.Cache().FindTablebaseCacheEntry(board.Board()), nullptr);
  EXPECT_FALSE(std::filesystem::exists(CacheFile(board.Board())));
  EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(CachedQueryTest, AWriteErrorIsReportedAfterTheLocksAreReleased) {
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  m_Replies.Set(QueryTarget(board.Board()), {200, tbtest::ReadFixture("kqk_white_wins.json")});
  tbtest::TScratchFolder::Write(m_Folder.Path() + "/SavedTmpSyzygyData", "in the way");
  // The reporter finds both locks free.
  bool reported = false;
  TTablebaseService service(m_Server.Address(), tbtest::PatientLimits(), [&](const TTablebaseMessage& message) {
    EXPECT_TRUE(service.Files().m_FileLock.try_lock());
    service.Files().m_FileLock.unlock();
    EXPECT_TRUE(service.Cache().Lock().try_lock());
    service.Cache().Lock().unlock();
    EXPECT_EQ(message.m_Kind, TTablebaseMessageKind::WriteError);
    reported = true;
  });
  service.QueriesInFlight().fetch_add(1);
  EXPECT_EQ(QueryTablebaseCached(service, QueryKey(board.Board()), CacheFile(board.Board()), Settings()),
            TB_QUERY_ANSWERED);
  EXPECT_TRUE(reported);
  EXPECT_NE(service.Cache().FindTablebaseCacheEntry(board.Board()), nullptr);
}

// Every way a server can misbehave: "no answer" in bounded time, the
// placeholder the only entry, nothing written to the cache file.
TEST_F(CachedQueryTest, MisbehavingServers) {
  std::string manyMoves;
  for (int i = 0; i < 300; ++i)
    manyMoves += std::string(i ? "," : "") + R"({"uci":"b1b2","category":"loss","dtm":-4,"dtz":-4})";
  const std::string good = tbtest::ReadFixture("kqk_white_wins.json");
  struct TRow {
    const char* m_szName;
    TCannedReply m_Reply;
  };
  const TRow rows[] = {
      {"slow, past the time-out", {200, good, tbtest::NEVER_MS}},
      {"truncated", {200, good, 0, true}},
      {"not JSON", {200, "<html>Service Unavailable</html>"}},
      {"JSON of the wrong shape", {200, R"({"category":["win"],"moves":7})"}},
      {"JSON array", {200, R"([1,2,3])"}},
      {"300 moves", {200, R"({"category":"win","dtm":5,"dtz":5,"moves":[)" + manyMoves + "]}"}},
      {"huge body", {200, std::string(300 * 1024, ' ') + good}},
      {"status 404", {404, good}},
      {"status 500", {500, good}},
      {"empty body", {200, ""}},
  };
  TTestBoard board(tbtest::KQK_WHITE_WINS);
  for (const TRow& row : rows) {
    TTablebaseService& service = ServiceFor(row.m_Reply);
    service.Cache().ClearTablebaseCache();
    m_Replies.Set(QueryTarget(board.Board()), row.m_Reply);
    const auto start = Clock::now();
    EXPECT_EQ(Ask(service, board.Board(), Settings()), TB_QUERY_NOTHING) << row.m_szName;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(),
              tbtest::PROMPT_END_MS)
        << row.m_szName;
    EXPECT_EQ(service.Cache().Size(), 1u) << row.m_szName;
    const TTablebaseEntry entry = service.Cache().FindTablebaseCacheEntry(board.Board());
    ASSERT_NE(entry, nullptr) << row.m_szName;
    EXPECT_EQ(entry->m_shCount, -1) << row.m_szName;
    EXPECT_EQ(service.QueriesInFlight().load(), 0) << row.m_szName;
  }
  // Connection refused.
  TTablebaseService refused("http://127.0.0.1:" + std::to_string(TLocalHttpServer::RefusingPort()) + "/",
                            tbtest::ShortLimits());
  refused.QueriesInFlight().fetch_add(1);
  EXPECT_EQ(QueryTablebaseCached(refused, QueryKey(board.Board()), CacheFile(board.Board()), Settings()),
            TB_QUERY_NOTHING);
  EXPECT_EQ(refused.Cache().FindTablebaseCacheEntry(board.Board())->m_shCount, -1);
  EXPECT_FALSE(std::filesystem::exists(CacheFile(board.Board())));
  EXPECT_TRUE(m_Log.Messages().empty());
}

}  // namespace
