#pragma once
// Helpers of the tablebase tests: the canned replies of the data folder,
// boards set up from a FEN with their own problem, the query key of a
// board, a scratch working directory and a service that collects its
// messages.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/perft.h"
#include "patient_http_limits.h"
#include "problem/chess_problem.h"
#include "tablebase/cached_query.h"
#include "tablebase/tablebase_cache.h"
#include "tablebase/tablebase_messages.h"
#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"
#include "temp_folder.h"

namespace tbtest {

// Milliseconds on the steady clock since start.
inline long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The positions of the canned replies (see data/README).
inline constexpr const char* KQK_WHITE_WINS = "8/8/8/3k4/8/8/8/KQ6 w - - 0 1";
inline constexpr const char* KRKR_DRAW = "8/8/3k4/7r/8/3K4/3R4/8 w - - 0 1";
inline constexpr const char* KQK_BLACK_LOSES = "8/8/8/8/8/2k5/8/KQ6 b - - 0 1";
inline constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/7Q/8 w - - 0 1";
inline constexpr const char* STALEMATE = "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1";

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TESSARINE_TABLEBASE_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A board set up from a FEN, with a problem of its own whose start board it
// is (so queries have a cache file).
class TTestBoard {
 public:
  explicit TTestBoard(const std::string& fen) {
    const std::string error = m_Root.SetUp(fen);
    EXPECT_EQ(error, "") << fen;
    Board()->m_pProblem = &m_Problem;
    m_pOwnStart = m_Problem.m_pStartBoard;
    m_Problem.m_pStartBoard = Board();
  }
  // The problem frees its own start board.
  ~TTestBoard() { m_Problem.m_pStartBoard = m_pOwnStart; }
  TTestBoard(const TTestBoard&) = delete;
  TTestBoard& operator=(const TTestBoard&) = delete;
  TChessboard* Board() { return m_Root.Board(); }

 private:
  TChessProblem m_Problem;
  TPerftRoot m_Root;
  TChessboard* m_pOwnStart = nullptr;
};

// The key a query writes for the board: blanks as '_', fullmove 64.
inline std::string QueryKey(TChessboard* board) { return TablebaseFenKey(board, 64); }
// The request target of that query.
inline std::string QueryTarget(TChessboard* board) { return "standard?fen=" + QueryKey(board); }

// A scratch folder (the working directory of a test's cache files).
class TScratchFolder {
 public:
  std::string Path() const { return m_Temp.Path().string(); }
  static std::string Read(const std::string& path) { return TTempFolder::Read(path); }
  // Makes the folders on the way.
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TTempFolder::Write(path, bytes);
  }

 private:
  TTempFolder m_Temp;
};

// Waits for the callbacks of query threads.
class TCallbackWait {
 public:
  TTablebaseQueryCallback Callback() {
    return [this](const std::string& key, std::uint8_t status) {
      std::lock_guard<std::mutex> guard(m_Lock);
      m_vCalls.emplace_back(key, status);
      m_Changed.notify_all();
    };
  }
  // The calls so far once there are `count` of them (or after thirty
  // seconds, so that a missing call fails the test instead of hanging it).
  std::vector<std::pair<std::string, std::uint8_t>> WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> guard(m_Lock);
    m_Changed.wait_for(guard, std::chrono::seconds(30), [&] { return m_vCalls.size() >= count; });
    return m_vCalls;
  }

 private:
  std::mutex m_Lock;
  std::condition_variable m_Changed;
  std::vector<std::pair<std::string, std::uint8_t>> m_vCalls;
};

// Polls until the condition holds; false when it still does not after
// thirty seconds (a bound against hanging, not a measure of anything).
template <typename TCondition>
bool WaitUntil(TCondition condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The messages a service reported, in order.
class TMessageLog {
 public:
  TTablebaseReporter Reporter() {
    return [this](const TTablebaseMessage& message) {
      std::lock_guard<std::mutex> guard(m_Lock);
      m_vMessages.push_back(message);
    };
  }
  std::vector<TTablebaseMessage> Messages() const {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_vMessages;
  }

 private:
  mutable std::mutex m_Lock;
  std::vector<TTablebaseMessage> m_vMessages;
};

// Time-outs short enough that a reply held back ends the test soon; for
// the rows that want the time-out.
inline THttpLimits ShortLimits() {
  THttpLimits limits;
  limits.m_nConnectTimeoutMs = 3000;
  limits.m_nTotalTimeoutMs = 3000;
  limits.m_nMaxBodyBytes = 64 * 1024;
  return limits;
}

// The patient time-outs with the same bound on the body.
inline THttpLimits PatientLimits() {
  THttpLimits limits = PatientHttpLimits();
  limits.m_nMaxBodyBytes = ShortLimits().m_nMaxBodyBytes;
  return limits;
}

// A reply held back this long never comes within a test: what ends the
// transfer is the client's time-out or cancel. The server's close cuts
// the wait short.
inline constexpr int NEVER_MS = 120000;
// What "at once" or "by the time-out" means to these tests: far beyond a
// prompt end on a loaded machine, far below the transfer that was not cut.
inline constexpr long long PROMPT_END_MS = 20000;

inline TTablebaseSettings SettingsIn(const std::string& folder) {
  TTablebaseSettings settings;
  settings.m_sWorkingDirectory = folder;
  return settings;
}

}  // namespace tbtest
