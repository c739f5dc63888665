#include "tablebase/tablebase_cache.h"

#include <algorithm>

#include "problem/fen.h"

TTablebaseCacheMap::const_iterator FindTablebaseCacheByFen(std::string_view key, const TTablebaseCacheMap& map) {
  const std::size_t last = key.rfind('_');
  if (last == std::string_view::npos) return map.end();
  // The prefix keeps its '_': "…_1_" must not find "…_10_5".
  const std::string_view prefix = key.substr(0, last + 1);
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
}

void TTablebaseCache::ClearTablebaseCache() {
  TTablebaseCacheMap old;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    old.swap(m_Map);
  }
}

std::size_t TTablebaseCache::Size() const {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_Map.size();
}
