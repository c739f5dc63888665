#pragma once
// The door through which the search and the window reach the online
// tablebase: whether a position may be asked at all (asking switched on,
// at most seven men), turn-taking between queries (a caller that finds a
// query under way waits for it, up to the settings' limit, and then goes on
// without asking), and the query itself, on the calling thread for the
// search or on a query thread of its own for the start of a solve. The
// window, which must never wait, asks through latest_query.h.
//
// Asking is on for a board when LichessLevels is not negative or the
// board's problem gives LICHESSLEVELS 1 or more. Two callers may pass the
// wait together; the cache's placeholder still asks each position once.
//
// The candidate filter's tablebase step, at the first move levels
// LichessLevels allows, asks through ApplyTablebaseToWhiteCandidates
// (candidate_answers.h); its answer orders White's candidates and proves
// nothing.

#include <atomic>
#include <cstdint>
#include <string>

#include "board/chessboard.h"
#include "tablebase/cached_query.h"
#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"

inline constexpr std::uint8_t TB_START_NOT_ASKED = 0;  // not to be asked (or, synchronously: asked)
inline constexpr std::uint8_t TB_START_GAVE_UP = 255;  // another query stayed under way too long
inline constexpr std::uint8_t TB_START_THREAD = 1;     // the query thread was started

// 2 + the board's counts of queens, rooks, bishops, knights and pawns of
// both sides (the board's summary must be up to date).
int TablebaseMenCount(const TChessboard* board);

// Asking switched on for the board (see above).
bool IsTablebaseAskingOn(const TChessboard* board, const TTablebaseSettings& settings);
// Asking switched on and at most seven men.
bool MayAskTablebase(const TChessboard* board, const TTablebaseSettings& settings);

// Waits while a query is under way (zero-length yields first, then steps of
// 50 ms), up to limitMs, then counts one more query in flight and returns
// true; false, with nothing counted, when the limit passed first. The test
// and the increment are separate steps, so two threads may pass together.
bool WaitForTablebaseQueryTurn(std::atomic<std::int32_t>& inFlight, std::int32_t limitMs);

// What a query about a board needs once the board may be gone: the key
// (blanks as '_', fullmove 64) and the cache file of the start board of
// the board's problem (empty without a problem).
struct TTablebaseQueryTarget {
  std::string m_sKey;
  std::string m_sCacheFile;
};
TTablebaseQueryTarget TablebaseQueryTargetOf(const TChessboard* board, const TTablebaseSettings& settings);

// Asks about the board on the calling thread, through the cache. 0 when the
// board is not to be asked or the query has run (its answer, if any, is
// then in the cache); 255 when it gave up waiting for another query. The
// query's cache file is that of the start board of the board's problem
// (none for a board without a problem).
std::uint8_t QueryTablebaseForPosition(TTablebaseService& service, const TChessboard* board,
                                       const TTablebaseSettings& settings);

// The same on a query thread of the service; the callback receives the key
// and the status of QueryTablebaseCached on that thread. 0 when not to be
// asked, 255 when it gave up waiting (on the calling thread), 1 when the
// thread was started. Nothing of the board is read after the return. An
// error starting the thread gives the count back and reaches the caller.
std::uint8_t StartTablebaseQueryThread(TTablebaseService& service, const TChessboard* board,
                                       const TTablebaseSettings& settings, TTablebaseQueryCallback callback);
