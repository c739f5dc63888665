#pragma once
// White pawn advances from the sixth rank that prepare a checking promotion.
// The forced-mate candidate generators append them when the Black king has
// few flight squares; the Black-reply scorer asks whether any exists.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Appends behind the first `count` entries the moves of White pawns on the
// sixth rank to the seventh (push, capture left, capture right; in check
// only a capture of the checker) that are legal for the pin, that no Black
// man other than the king can take, that White guards when the Black king
// stands beside the new square, and from which a promotion (straight, or by
// taking a Black man other than the king) lands on a square seeing the Black
// king along an open line, not takeable by a Black man other than the king
// and guarded by White when next to the king. Moves held among the first
// `count` entries are skipped. Men lifted for a test are back on return
// (with their counts). Never writes past MAX_MOVES. Returns the new count.
std::uint8_t GenerateWhitePawnMoves(TChessboard* board, std::uint8_t count, TMove* list);
