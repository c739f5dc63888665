#pragma once
// White pawn advances from the sixth rank that prepare a checking promotion.
//
// Built from the contract the candidate generators rely on; the scorer's
// own version replaces it (heuristics/scorer/black_reply_scorer.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Appends behind the first `count` entries the moves of White pawns on the
// sixth rank to the seventh (push, capture left, capture right; in check
// only a capture of the checker) that reach the seventh rank safely and
// from which a promotion would land safely on a square seeing the Black
// king along an open line. Moves held among the first `count` entries are
// skipped. Men lifted for a test are back on return. Never writes past
// MAX_MOVES. Returns the new count.
std::uint8_t GenerateWhitePawnMoves(TChessboard* board, std::uint8_t count, TMove* list);
