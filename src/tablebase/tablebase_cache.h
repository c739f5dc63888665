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
  // The answer for the position of the board, or null.
  TTablebaseEntry FindTablebaseCacheEntry(const TChessboard* board) const;
  // The entry found by FindTablebaseCacheByFen, or null.
  TTablebaseEntry FindByFen(std::string_view key) const;
  // Stores the record under exactly this key, replacing an entry there.
  void Store(const std::string& key, TTablebaseResult result);
  // Removes every entry.
  void ClearTablebaseCache();
  std::size_t Size() const;

  // The lock and the map, for the few operations that must do more than one
  // step under the lock (the placeholder of a query, the stores of a file).
  std::mutex& Lock() const { return m_Lock; }
  TTablebaseCacheMap& MapLocked() { return m_Map; }

 private:
  mutable std::mutex m_Lock;
  TTablebaseCacheMap m_Map;
};
