#include "tablebase/search_answers.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "problem/chess_problem.h"
#include "tablebase/tablebase_cache.h"
#include "tablebase/tablebase_cache_file.h"

namespace {

constexpr int MAX_MEN = 7;
// Zero-length yields first: a query that is about to end costs little.
constexpr int YIELDS_BEFORE_SLEEP = 4097;
constexpr std::int32_t SLEEP_STEP_MS = 50;
// The fullmove number of every query's FEN; lookups ignore it.
constexpr std::uint16_t QUERY_FULLMOVE = 64;

}  // namespace

bool WaitForTablebaseQueryTurn(std::atomic<std::int32_t>& inFlight, std::int32_t limitMs) {
  for (int i = 0; i < YIELDS_BEFORE_SLEEP && inFlight.load(std::memory_order_acquire) != 0; ++i)
    std::this_thread::yield();
  std::int32_t waited = 0;
  while (inFlight.load(std::memory_order_acquire) != 0) {
    if (waited >= limitMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(SLEEP_STEP_MS));
    waited += SLEEP_STEP_MS;
  }
  inFlight.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

bool MayAskTablebase(const TChessboard* board, const TTablebaseSettings& settings) {
  return IsTablebaseAskingOn(board, settings) && TablebaseMenCount(board) <= MAX_MEN;
}

TTablebaseQueryTarget TablebaseQueryTargetOf(const TChessboard* board, const TTablebaseSettings& settings) {
  TTablebaseQueryTarget target;
  target.m_sKey = TablebaseFenKey(board, QUERY_FULLMOVE);
  const TChessProblem* problem = ProblemOf(board);
  if (problem && problem->m_pStartBoard)
    target.m_sCacheFile = TablebaseCacheFilePath(problem->m_pStartBoard, settings.m_sWorkingDirectory);
  return target;
}

int TablebaseMenCount(const TChessboard* board) {
  int men = 2;
  for (const std::uint8_t count : board->m_ucFigureCounts) men += count;
  return men;
}

bool IsTablebaseAskingOn(const TChessboard* board, const TTablebaseSettings& settings) {
  if (settings.m_shLichessLevels >= 0) return true;
  return ProblemOf(board) && ProblemOf(board)->m_shLichessLevelsOption >= 1;
}

std::uint8_t QueryTablebaseForPosition(TTablebaseService& service, const TChessboard* board,
                                       const TTablebaseSettings& settings) {
  // Step 1: ask only when asking is on and the men are few enough
  if (!MayAskTablebase(board, settings)) return TB_START_NOT_ASKED;
  // Steps 2 to 4: wait for a free query slot and take it
  if (!WaitForTablebaseQueryTurn(service.QueriesInFlight(), settings.m_nWaitForQueryMs)) return TB_START_GAVE_UP;
  // Step 5: the key and the cache file, then the query; the counter goes back inside the query.
  TTablebaseQueryTarget target;
  try {
    target = TablebaseQueryTargetOf(board, settings);
  } catch (...) {
    service.QueriesInFlight().fetch_sub(1, std::memory_order_acq_rel);
    throw;
  }
  QueryTablebaseCached(service, std::move(target.m_sKey), target.m_sCacheFile, settings);
  return TB_START_NOT_ASKED;
}

std::uint8_t StartTablebaseQueryThread(TTablebaseService& service, const TChessboard* board,
                                       const TTablebaseSettings& settings, TTablebaseQueryCallback callback) {
  // Step 1: ask only when asking is on and the men are few enough
  if (!MayAskTablebase(board, settings)) return TB_START_NOT_ASKED;
  // Steps 2 to 4: wait for a free query slot and take it
  if (!WaitForTablebaseQueryTurn(service.QueriesInFlight(), settings.m_nWaitForQueryMs)) return TB_START_GAVE_UP;
  // Step 5: everything the thread needs is copied now; the board may be
  // gone by the time it runs.
  bool started = false;
  try {
    TTablebaseQueryTarget target = TablebaseQueryTargetOf(board, settings);
    started =
        service.StartQueryThread([&service, target = std::move(target), settings, callback = std::move(callback)] {
          QueryTablebaseCached(service, target.m_sKey, target.m_sCacheFile, settings, callback);
        });
  } catch (...) {
    service.QueriesInFlight().fetch_sub(1, std::memory_order_acq_rel);
    throw;
  }
  if (!started) {
    service.QueriesInFlight().fetch_sub(1, std::memory_order_acq_rel);
    return TB_START_NOT_ASKED;
  }
  return TB_START_THREAD;
}
