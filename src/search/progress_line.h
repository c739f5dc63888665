#pragma once
// The engine's progress texts: the one-line console report of a running
// solve and the list of the current line's moves that the progress panel
// paints (the panel keeps the list).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_text.h"

// Allocation failures met and survived by the threading code, process-wide.
extern std::atomic<std::uint64_t> g_nAllocationRetries;

// One move of the current line as the progress panel shows it.
struct TProgressItem {
  TMove m_Move;
  std::string m_sText;
  std::uint16_t m_usPliesBefore;
  std::uint16_t m_usDepth;
  std::int16_t m_shSlotId;
  std::uint8_t m_ucSquares[64];  // the board after the move
};

// Most moves a progress text shows for a line of `rootPlies` plies.
int MaxProgressMoves(int rootPlies);

// "Pass <mode><SH:..h[,TR:n(m)]>, <moves><percent>% <positions>" followed by
// 13 blanks and a carriage return.
std::string FormatProgressLine(const TChessboard* board);

// The console form of the progress report: writes the line as it is (never
// as a format) with no newline, so each report overwrites the last.
void PrintProgressLine(const TChessboard* board);

// Refills the items (the display's own list) from the board's line. Returns
// the board's SH word when it is the root of its search (the list stays
// empty), else 0.
std::uint32_t BuildCurrentVariationItems(const TChessboard* board, std::vector<TProgressItem>& items);

// The thread figure of a run: "SnglSolution," for solve modes 1 and 5,
// "AllSolutions," for 2 and 6, nothing otherwise; then "%2zu^%zuthrd(s)"
// with the threads and levels when there is more than one level, else
// "%2zuthrd(s)".
std::string FormatThreadCountText(std::uint8_t solveMode, std::size_t threads, std::size_t levels);
