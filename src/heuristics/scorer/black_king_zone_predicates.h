#pragma once
// The Black king's surroundings as the scorer weighs them: its way to the
// centre, its pawns that have just lost their guard, and the White pieces
// beside it that hang.

#include <cstdint>

#include "board/chessboard.h"

// King steps from the Black king to an empty square of c3-f6 over squares
// White does not attack, by the fixed depth-first search (not in general the
// least number); the path may take a White man on its second step. 6 when
// none is found or more are needed; 0 in the centre.
std::uint8_t CountBlackKingStepsToCentre(TChessboard* board);

// The same over empty squares only.
std::uint8_t CountBlackKingStepsToCentreCapped(TChessboard* board);

// A Black pawn (0x82) within `radius` files and ranks of the Black king that
// Black guarded on the parent board and no longer guards. The board must
// have a parent.
bool HasBlackPawnNearKingLostProtection(TChessboard* board, int radius);

// Low byte: the White bishops, rooks, queens and knights beside the Black
// king; high byte: how many of them hang (none guarded, or guarded only by
// one that hangs), 0 when fewer than two stand there.
std::uint16_t CountWhitePiecesTouchingBlackKing(const TChessboard* board);
