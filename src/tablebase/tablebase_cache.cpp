/*
 * Keeps answers in a sorted map and failure times in a second one, both guarded by one lock. A
 * claim enters a placeholder; Store puts the answer over it, while MarkFailed leaves it and notes
 * the time a later claim tests. Lookups ignore the fullmove number, but Store and MarkFailed write
 * under the exact key, so they must be given the key that was claimed.
 */
#include "tablebase/tablebase_cache.h"

#include <algorithm>

#include "problem/fen.h"

TTablebaseCacheMap::const_iterator FindTablebaseCacheByFen(std::string_view key, const TTablebaseCacheMap& map) {
  const std::size_t last = key.rfind('_');
  if (last == std::string_view::npos) return map.end();
  // The prefix keeps its '_': "…_1_" must not find "…_10_5".
  const std::string_view prefix = key.substr(0, last + 1);
  // Keys sharing a prefix are neighbours in the map, so the first key not below the prefix matches
  // if any does.
  const auto found = map.lower_bound(prefix);
  if (found == map.end() || found->first.compare(0, prefix.size(), prefix) != 0) return map.end();
  return found;
}

std::string TablebaseFenKey(const TChessboard* board, std::uint16_t fullmove) {
  char buffer[FEN_BUFFER_SIZE];
  std::string key = WriteFen(board, buffer, false, fullmove);
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

TTablebaseEntry TTablebaseCache::FindTablebaseCacheEntry(const TChessboard* board) const {
  return FindByFen(TablebaseFenKey(board));
}

TTablebaseEntry TTablebaseCache::FindByFen(std::string_view key) const {
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = FindTablebaseCacheByFen(key, m_Map);
  return found == m_Map.end() ? nullptr : found->second;
}

void TTablebaseCache::Store(const std::string& key, TTablebaseResult result) {
  auto entry = std::make_shared<const TTablebaseResult>(std::move(result));
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Map[key] = std::move(entry);
  m_FailedAt.erase(key);
}

bool TTablebaseCache::ClaimForQuery(const std::string& key, TClock::time_point now,
                                    std::chrono::milliseconds retryAfter) {
  auto placeholder = std::make_shared<const TTablebaseResult>(TablebasePlaceholder());
  TTablebaseEntry replaced;  // freed after the lock
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = FindTablebaseCacheByFen(key, m_Map);
  if (found != m_Map.end()) {
    // Only a placeholder can be a failed query's mark: a file's record may
    // have replaced it since.
    const auto failed = m_FailedAt.find(found->first);
    // With a retry delay of 30 s and a failure at 100 s, a claim at 129 s is refused and one at
    // 130 s goes on.
    if (failed == m_FailedAt.end() || found->second->m_shCount >= 0 || now - failed->second < retryAfter) return false;
    m_FailedAt.erase(failed);
    replaced = std::move(found->second);
    // The old key may differ in its fullmove number, so storing under the new key would not
    // replace it.
    m_Map.erase(found);
  }
  m_Map[key] = std::move(placeholder);
  // A mark left here would make the new placeholder look like a failed query's.
  m_FailedAt.erase(key);
  return true;
}

void TTablebaseCache::MarkFailed(const std::string& key, TClock::time_point failedAt) {
  auto placeholder = std::make_shared<const TTablebaseResult>(TablebasePlaceholder());
  std::lock_guard<std::mutex> guard(m_Lock);
  TTablebaseEntry& entry = m_Map[key];
  // An answer already stored stays; its count keeps ClaimForQuery from heeding the mark.
  if (!entry) entry = std::move(placeholder);
  m_FailedAt[key] = failedAt;
}

void TTablebaseCache::ClearTablebaseCache() {
  TTablebaseCacheMap old;
  std::map<std::string, TClock::time_point, std::less<>> oldFailures;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    // Swapping leaves the entries to be freed after the lock is released.
    old.swap(m_Map);
    oldFailures.swap(m_FailedAt);
  }
}

std::size_t TTablebaseCache::Size() const {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_Map.size();
}
