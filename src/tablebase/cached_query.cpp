#include "tablebase/cached_query.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "tablebase/tablebase_answer_check.h"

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

// Leaves the mark of a failed query on the claimed position unless the
// query was answered, on every way out.
class TClaimedPosition {
 public:
  TClaimedPosition(TTablebaseCache& cache, const std::string& key) : m_Cache(cache), m_sKey(key) {}
  ~TClaimedPosition() {
    if (m_bAnswered) return;
    try {
      m_Cache.MarkFailed(m_sKey, TTablebaseCache::TClock::now());
    } catch (...) {
      // Out of memory: the placeholder stays unmarked until the cache is
      // cleared.
    }
  }
  TClaimedPosition(const TClaimedPosition&) = delete;
  TClaimedPosition& operator=(const TClaimedPosition&) = delete;
  void Answered() { m_bAnswered = true; }

 private:
  TTablebaseCache& m_Cache;
  const std::string& m_sKey;
  bool m_bAnswered = false;
};

// Steps 3 to 6: ask through the cache; the status and the messages for the reporter.
std::uint8_t AskThroughCache(TTablebaseService& service, const std::string& key, const std::string& cacheFilePath,
                             const TTablebaseSettings& settings, TTablebaseMessages& messages) {
  // Step 3: claim the position, or find it answered, asked or failed lately.
  TTablebaseCache& cache = service.Cache();
  if (!cache.ClaimForQuery(key, TTablebaseCache::TClock::now(),
                           std::chrono::milliseconds(settings.m_nRetryFailedAfterMs)))
    return TB_QUERY_CACHED;
  TClaimedPosition claim(cache, key);
  // Step 4: ask the server
  TTablebaseResult result = service.Client().QueryTablebase(key);
  // Step 5: only an answer that fits the asked position is kept.
  if (IsUsableTablebaseReply(result) && TTablebaseAnswerCheck().Fits(key, result)) {
    cache.Store(key, result);
    claim.Answered();
    AppendTablebaseCacheRecord(service.Files(), cacheFilePath, key, result, settings, messages);
    return TB_QUERY_ANSWERED;
  }
  // Step 6: nothing usable came back; the claim's mark lets the position be asked again later.
  std::this_thread::yield();
  return TB_QUERY_NOTHING;
}

}  // namespace

std::uint8_t QueryTablebaseCached(TTablebaseService& service, std::string fen, const std::string& cacheFilePath,
                                  const TTablebaseSettings& settings, const TTablebaseQueryCallback& callback) {
  const TInFlightRelease release(service.QueriesInFlight());
  // Step 1: nothing is asked while the settings give no tablebase levels
  if (settings.m_shLichessLevels < 0) return TB_QUERY_NOTHING;
  // Step 2: the key is the FEN with underscores for its blanks
  std::replace(fen.begin(), fen.end(), ' ', '_');
  std::uint8_t status = TB_QUERY_NOTHING;
  TTablebaseMessages messages;
  try {
    status = AskThroughCache(service, fen, cacheFilePath, settings, messages);
  } catch (...) {
    status = TB_QUERY_NOTHING;
  }
  // Step 7: report the messages and call back, with every lock released by now.
  try {
    service.Report(messages);
    if (callback) callback(fen, status);
  } catch (...) {
    // A failing reporter or callback must not end a query thread.
  }
  return status;
}
