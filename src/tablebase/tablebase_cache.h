#pragma once
// The in-memory cache of tablebase answers, keyed by the FEN exactly as
// asked or as read from a cache file, with every blank written as '_' (so
// the key still holds the halfmove field and the fullmove number). Lookups
// by position ignore the fullmove number, the last '_' field, because the
// writers of the FEN use different move numbers.
//
// Entries are immutable once stored: a store replaces the whole entry, so a
// reader holding an entry never sees it half replaced, and it stays valid
// after the cache is cleared.
//
// A position being asked holds a placeholder (count -1), so that it is
// asked once however many threads want it. A query that fails leaves its
// placeholder marked with the time of the failure: the position reads as
// "no answer" meanwhile, and may be asked again once the retry delay has
// passed, so that a network that was down, slow or refusing does not cost
// the position its answer for the rest of the run.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "tablebase/tablebase_records.h"

using TTablebaseEntry = std::shared_ptr<const TTablebaseResult>;
using TTablebaseCacheMap = std::map<std::string, TTablebaseEntry, std::less<>>;

// The first entry whose key agrees with `key` in every field but the last
// (the fullmove number), or the map's end. A key without '_' finds nothing.
TTablebaseCacheMap::const_iterator FindTablebaseCacheByFen(std::string_view key, const TTablebaseCacheMap& map);

// The cache key of a board: WriteFen with the given fullmove number (0: the
// number the board gives), blanks written as '_'.
std::string TablebaseFenKey(const TChessboard* board, std::uint16_t fullmove = 0);

class TTablebaseCache {
 public:
  using TClock = std::chrono::steady_clock;

  // The answer for the position of the board, or null.
  TTablebaseEntry FindTablebaseCacheEntry(const TChessboard* board) const;
  // The entry found by FindTablebaseCacheByFen, or null.
  TTablebaseEntry FindByFen(std::string_view key) const;
  // Stores the record under exactly this key, replacing an entry there.
  void Store(const std::string& key, TTablebaseResult result);
  // Claims the key's position for a query: true, with a placeholder stored
  // under the key, when the cache holds nothing for the position, or only
  // the placeholder of a query that failed at least retryAfter before now
  // (which goes); false when it holds an answer, a query under way or a
  // recent failure.
  bool ClaimForQuery(const std::string& key, TClock::time_point now, std::chrono::milliseconds retryAfter);
  // Marks the placeholder under the key as the mark of a query that failed
  // at the given time (storing one when the key holds nothing).
  void MarkFailed(const std::string& key, TClock::time_point failedAt);
  // Removes every entry.
  void ClearTablebaseCache();
  std::size_t Size() const;

  // The lock and the map, for the few operations that must do more than one
  // step under the lock (the stores of a file). An entry replaced there by
  // a record with moves is no failed query's mark any more.
  std::mutex& Lock() const { return m_Lock; }
  TTablebaseCacheMap& MapLocked() { return m_Map; }

 private:
  mutable std::mutex m_Lock;
  TTablebaseCacheMap m_Map;
  // Keys whose placeholder a failed query left, with the time it failed.
  std::map<std::string, TClock::time_point, std::less<>> m_FailedAt;
};
