#pragma once
// White moves that would pin a Black man against its king.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/white_moves_to_square.h"

// Writes from out[0] (room for MAX_MOVES) the White moves that bring a
// slider behind the Black man on (file, rank) on its line with the Black
// king, that move a White man off that line in front of a slider, that
// promote behind it, and castlings that bring a rook onto it. Returns the
// count.
std::uint8_t ListWhitePinningMoves(TChessboard* board, TMove* out, int file, int rank);

// Writes from out[0] (room for MAX_MOVES) the White moves that would pin
// the Black man on (file, rank) to its king on the line between them, with
// nothing between: the queen's and the line's sliders' moves onto the
// squares behind the man up to the first man (a Black man's square
// included), a pawn's promotions to a queen and to the line's slider on an
// eighth-rank square of that stretch, and the moves off the line of a White
// man standing in front of a White slider of the line's kind. No castling.
// The piece-list road needs valid lists; by default the board's valid flag
// chooses. Returns the count.
std::uint8_t GenerateWhiteMovesPinningBlackMan(const TChessboard* board, TMove* out, int file, int rank,
                                               TWhiteListRoad road = TWhiteListRoad::kByValidFlag);
