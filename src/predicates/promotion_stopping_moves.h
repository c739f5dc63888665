#pragma once
// The White moves that can still stop a Black pawn one step from promotion,
// each marked by how firm a stop it is. The board kernel's judgement of a
// Black promotion square asks them, and its pin test asks back.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Marks in byte 3 of the listed moves.
inline constexpr std::uint8_t PROMOTION_STOP_FIRM = 0;
inline constexpr std::uint8_t PROMOTION_STOP_WEAK = 1;   // the stopper can be lost, or the way stays open
inline constexpr std::uint8_t PROMOTION_STOP_CHECK = 2;  // kept for its check

// After the White move (from F to D) a White man bears on the square: the
// mover from D (a promoting pawn as its new piece; a king only where Black
// does not guard the square), or a slider behind F on the open line from F
// to the square that the move uncovers. A man already on the square counts
// unless it is a pawn. The board is left as it was.
bool DoesWhiteMoveAttackSquare(TChessboard* board, TMove move, int square);

// The Black pawn on (tFile, tRank) about to move to (eFile, eRank): White's
// moves that take it or block its square, bring a man to bear on its
// destination, or pin it, and the checks, marked firm, weak or check (weak
// only where the material makes the marks worth giving), sorted by mark.
// In check only evasions that make-move accepts. Room for MAX_MOVES; returns
// the count. The board is left as it was; trial moves use its child slot.
std::uint8_t ListWhiteMovesAgainstPromotion(TChessboard* board, int tFile, int tRank, int eFile, int eRank, TMove* out);
