#pragma once
// Two-move reach of a square: the moves after which a man, or a slider of
// its side standing behind it, attacks the square with its next move. Black
// asks it of one man, White of all its men at once.
//
// The lists hold direct approaches (a step, a slide or a jump to a square
// from which the man strikes the square, castlings whose rook does) and
// discovering moves (a man stepping off the line between the square and a
// slider of its side). A move may be listed twice, once of each kind;
// callers only count or try the moves. Moves obey the pin rule; squares of
// the mover's own side are never entered. Moves are (from, to, promotion);
// the fourth byte is not written. The board is left as it was.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Room for the moves of one Black man: a queen's 27 squares, or a rook's or
// bishop's moves twice over, with promotions.
inline constexpr int BLACK_THREAT_MOVES_CAPACITY = 64;

// The moves of the Black man on `from` after which it, or a Black slider
// behind it, attacks `target`. Room for BLACK_THREAT_MOVES_CAPACITY moves.
std::uint8_t GenerateBlackMovesThreateningSquare(TChessboard* board, int from, int target, TMove* moves);

// Of those, the direct approaches alone: the moves after which the Black man
// on `from` itself attacks `target`. Same room.
std::uint8_t GenerateBlackMovesApproachingSquare(TChessboard* board, int from, int target, TMove* moves);

// The threatening moves for every White man but one on the square, in square order, in
// one list. A man frozen by a pin is skipped, except the pawns that still
// have a move along it. Room for MAX_MOVES moves.
std::uint8_t GenerateWhiteMovesGuardingSquare(TChessboard* board, int file, int rank, TMove* moves);
