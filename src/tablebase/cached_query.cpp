#include "tablebase/cached_query.h"

#include <algorithm>
#include <thread>

namespace {

// Gives back the starter's count of the query on every way out.
class TInFlightRelease {
 public:
  explicit TInFlightRelease(std::atomic<std::int32_t>& counter) : m_Counter(counter) {}
  ~TInFlightRelease() { m_Counter.fetch_sub(1, std::memory_order_acq_rel); }
  TInFlightRelease(const TInFlightRelease&) = delete;
  TInFlightRelease& operator=(const TInFlightRelease&) = delete;

 private:
  std::atomic<std::int32_t>& m_Counter;
};

// Steps 3 to 6; the status and the messages for the reporter.
std::uint8_t AskThroughCache(TTablebaseService& service, const std::string& key, const std::string& cacheFilePath,
                             const TTablebaseSettings& settings, TTablebaseMessages& messages) {
  // Step 3.
  TTablebaseCache& cache = service.Cache();
  {
    std::lock_guard<std::mutex> guard(cache.Lock());
    TTablebaseCacheMap& map = cache.MapLocked();
    if (FindTablebaseCacheByFen(key, map) != map.end()) return TB_QUERY_CACHED;
    map[key] = std::make_shared<const TTablebaseResult>(TablebasePlaceholder());
  }
  // Step 4.
  TTablebaseResult result = service.Client().QueryTablebase(key);
  // Step 5.
  if (IsUsableTablebaseReply(result)) {
    cache.Store(key, result);
    AppendTablebaseCacheRecord(service.Files(), cacheFilePath, key, result, settings, messages);
    return TB_QUERY_ANSWERED;
  }
  // Step 6.
  std::this_thread::yield();
  return TB_QUERY_NOTHING;
}

}  // namespace

std::uint8_t QueryTablebaseCached(TTablebaseService& service, std::string fen, const std::string& cacheFilePath,
                                  const TTablebaseSettings& settings, const TTablebaseQueryCallback& callback) {
  const TInFlightRelease release(service.QueriesInFlight());
  // Step 1.
  if (settings.m_shLichessLevels < 0) return TB_QUERY_NOTHING;
  // Step 2.
  std::replace(fen.begin(), fen.end(), ' ', '_');
  std::uint8_t status = TB_QUERY_NOTHING;
  TTablebaseMessages messages;
  try {
    status = AskThroughCache(service, fen, cacheFilePath, settings, messages);
  } catch (...) {
    status = TB_QUERY_NOTHING;
  }
  // Step 7: every lock is released by now.
  try {
    service.Report(messages);
    if (callback) callback(fen, status);
  } catch (...) {
    // A failing reporter or callback must not end a query thread.
  }
  return status;
}
