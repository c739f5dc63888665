#pragma once
// The window's side of the online tablebase: the one service of the
// program, opened by the program's run with the address of the settings and
// closed before the window goes (which ends the query threads without
// waiting for the network), the settings record of the window's queries,
// and the look-ups of the shown board. Without an open service (tests, or
// before the run opens it) nothing is asked and nothing is found.
//
// Messages of the cache files are shown on the GUI thread; answers to the
// shown board's query repaint the window there (OnTablebaseAnswer).

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"

// Opens the service on the address (replacing an open one); closes it.
void OpenWindowTablebase(const std::string& address, const THttpLimits& limits = {});
void CloseWindowTablebase();
// The open service, or null.
TTablebaseService* WindowTablebase();

// LichessLevels, the duplicate warning, the second instance's read-only
// files and the working directory, as the settings hold them now.
TTablebaseSettings WindowTablebaseSettings();

// Empties the cache.
void ClearWindowTablebaseCache();
// Reads the cache file of a start board, unless asking is switched off.
void LoadWindowTablebaseCacheFile(const TChessboard* startBoard);
// Asks about the shown board on a query thread and returns at once, never
// waiting for the network or another query: a board shown while a query
// runs is asked after it (the last one shown, when several were). The
// answer repaints the window when it still fits the shown board.
void StartWindowTablebaseQuery(const TChessboard* board);
// No shown board's query waiting or under way (its answer handed to the
// GUI thread's queue).
bool IsWindowTablebaseIdle();

// The cached answer of the board in the layout the position details read: a
// signed 16-bit count, then that many 8-byte moves (from, to, promotion,
// reserved, category, dtm, dtz). Empty when the cache holds nothing for it.
// A placeholder (asked, or the service could not answer) has count -1.
std::vector<std::uint8_t> WindowTablebaseEntry(const TChessboard* board);

// One page of a host over HTTPS ("https://" + host + "/" + path), bounded
// like every fetch; empty for no answer.
std::string FetchHttpsPage(const std::string& host, const std::string& path);
