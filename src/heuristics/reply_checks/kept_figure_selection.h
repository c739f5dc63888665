#pragma once
// The Black figures SH_DONTLETFIGUREUNBLOCK keeps blocked: their choice in a
// position, and their installation as the kept-blocked list of the board
// and the search context.

#include <cstdint>

#include "board/chessboard.h"

namespace reply_checks {

inline constexpr int KEPT_FIGURE_LIST_SIZE = 8;

// The squares (at most 8, written from out[0], out zeroed first) of the Black
// figures to keep blocked. At the root of the line the search context also
// records what the choice met (the locked counts, the figures left free) and
// the dynamic additions. forcingLine: the candidate filter's form, which may
// add the figures a forcing White line leaves Black.
std::uint8_t FindFiguresNotToUnblock(TChessboard* board, std::uint8_t* out, bool forcingLine);

// Stores the squares as the context's kept-blocked list and installs it on
// the board; nothing for a board searched without heuristics.
void SetFiguresNotToUnblock(TChessboard* board, int count, const std::uint8_t* squares);

// Switches SH_DONTLETFIGUREUNBLOCK on and puts the context's list (with the
// dynamic additions merged in) onto the board; the key is recomputed.
void SetUpFiguresNotToUnblock(TChessboard* board);

// What the last search at the root of the line found locked, per kind:
// out[0] queens, out[1] rooks, out[2] bishops, out[3] knights.
void CountBlackFiguresLockedAtRoot(const TChessboard* board, std::uint8_t* out);

// Takes the listed knight farthest from the Black king off the list (the
// context's arrays and the board's slots in step when it is the context's
// list).
void DropFarthestListedKnight(TChessboard* board, std::uint8_t* list, std::uint8_t* count);

}  // namespace reply_checks
