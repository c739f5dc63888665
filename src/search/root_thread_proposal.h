#pragma once
// The thread count a root proposes instead of the configured one. The
// serial root asks for one thread per strong root move; the driver of the
// root workers weighs the forcing moves in and compares with its threads
// and the processor cores. A proposal is a negative root result -n (n
// threads); each is made at most once per solve of the problem.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/root_entry.h"

// The serial root's request at its entry, before any move is generated:
// a long solve that already holds four keys, the first not made between
// two Black line pieces, asks for four threads. 0 for none.
std::int8_t ProposeThreadsAtEntry(const TChessboard* board, int plies, const TMoveList* found, bool autoThreads);

// The proposal once the count moves of list are prepared; 0 for none.
std::int8_t ProposeRootThreads(TChessboard* board, const TRootRequest& request, int count, const TMove* list);

// Of the moves, those that check, or else threaten a mate in one or two.
std::uint8_t CountForcingMoves(TChessboard* board, std::uint8_t count, const TMove* moves);
// White pawns on ranks 2 to 7 that can advance one square legally, plus
// those of the others that can take a Black man besides the king.
std::uint8_t CountMobileWhitePawns(const TChessboard* board);
