#pragma once
// QueryTablebaseCached: the one way the program asks the online tablebase.
// The in-memory cache stands in front of every query, so a position is
// asked by one caller at a time and an answered position never again: the
// first caller stores a placeholder before it asks (a second caller
// meanwhile finds it and gets status 2), an accepted answer replaces it and
// is appended to the cache file of the problem's start position. An answer
// is accepted only when the reply passes the record check and fits the
// asked position (tablebase_answer_check.h). A failed query (no network, a
// time-out, a status other than 200, a reply that does not read or does
// not fit) leaves the placeholder marked as failed: the position gets
// status 2 until the settings' retry delay has passed, and is asked again
// after it. No lock is held during the request or the append.
//
// The caller has counted the query in the service's QueriesInFlight (the
// starters of search_answers.h do); every call gives that count back
// exactly once, on every exit.

#include <cstdint>
#include <functional>
#include <string>

#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"

inline constexpr std::uint8_t TB_QUERY_NOTHING = 0;   // switched off, no usable reply, or an error
inline constexpr std::uint8_t TB_QUERY_ANSWERED = 1;  // answered and stored
inline constexpr std::uint8_t TB_QUERY_CACHED = 2;    // in the cache, under way, or failed lately

// Receives the key text (blanks as '_') and the status, on the thread that
// ran the query, just before the query returns.
using TTablebaseQueryCallback = std::function<void(const std::string& key, std::uint8_t status)>;

// fen: the position's FEN (blanks or '_'); cacheFilePath: the cache file
// of the problem's start position (TablebaseCacheFilePath), empty for none.
std::uint8_t QueryTablebaseCached(TTablebaseService& service, std::string fen, const std::string& cacheFilePath,
                                  const TTablebaseSettings& settings, const TTablebaseQueryCallback& callback = {});
