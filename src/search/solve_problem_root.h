#pragma once
// The root of a solve on the calling thread: White's first moves are
// prepared once and then tried as key-move candidates over up to three
// kinds of passes (the quick pass of registers and short mates, passes
// under the special heuristics, a pass without them). A key move is
// reported only when White mates within the plies against every Black
// defence.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"

// Results besides 1 (a key move was proven, or a stop rule fired after
// one) and 0 (none). A negative -k asks the caller for k threads.
inline constexpr std::int8_t ROOT_NO_KEY = 0;
inline constexpr std::int8_t ROOT_KEY_FOUND = 1;
inline constexpr std::int8_t ROOT_MISSING_HEURISTIC = 127;
// The solve was stopped before its first pass (a stop or the time limit
// while the root moves were prepared, or the heuristics prompt declined):
// nothing was searched, nothing is known.
inline constexpr std::int8_t ROOT_STOPPED_BEFORE_SEARCH = 126;
inline constexpr std::int8_t ROOT_PREPARED_ONLY = static_cast<std::int8_t>(255);
inline constexpr std::int8_t ROOT_ENTRY_THREAD_REQUEST = -4;

// board: the root, White to move, with its search context and problem (a
// true root's solver state as the start of a solve leaves it); plies become
// its plies remaining. solutions (may be null, may hold moves
// already) receives each proven key move once. stopBeforeFreePass ends the
// solve before a pass without special heuristics (unless the SH_ word keeps
// the king on the edge or surrounded); autoThreads lets the root ask for
// another thread count; freshRegister empties the temporary register before
// the passes (and, with ClearRegisterOnStartSolving, at the start, the first
// pass then being the startMode pass); prepareOnly returns 255 once the
// root moves are prepared, the chosen heuristics left in the SH_ word;
// reportEnd calls the found-text callback once more at the end with the
// first root move and no text. startMode is 1 or 2.
std::int8_t SolveProblemRoot(TChessboard* board, int plies, TMoveList* solutions, bool stopBeforeFreePass,
                             bool autoThreads, bool freshRegister, bool prepareOnly, bool reportEnd,
                             std::uint8_t startMode);

// Drops from the list every move the solutions hold (from, to and
// promotion kind), keeping the order of the rest; returns the new count.
std::uint8_t RemoveKnownSolutionsFromList(const TChessboard* board, std::uint8_t count, TMove* moves,
                                          const TMoveList* solutions);
