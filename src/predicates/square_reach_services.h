#pragma once
// How Black's men can come to a square, as the king-route and promotion
// analyses ask it: one move deep, a man reaches a square when one of its
// moves lands where it attacks the square.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Appends to out (room for capacity moves; further ones dropped) the moves
// of the Black man on fromSquare after which it attacks the target by the
// pin rule: a king steps onto a common neighbour (two steps away) that holds
// no Black man and White does not attack, or castles so that its rook
// strikes; a pawn pushes, takes or promotes to bear on it; a slider moves
// onto a square that sees it along a clear line (the target itself
// included); a knight jumps a knight's distance from it. A move that
// uncovers another slider is not one of them. Returns the number appended.
std::uint8_t CanManReachSquare(const TChessboard* board, int fromSquare, int targetSquare, TMove* out,
                               int capacity = MAX_MOVES);

// The Black pawn on the square needs no pin test before its reach is asked:
// it stands on its king's file with the square below free, or diagonally
// below the king where it shields the edge (king on the b- or g-file) or can
// take the man diagonally below it. A pin then leaves it a move along the pin.
bool IsBlackPawnAskedWithoutPinTest(const TChessboard* board, int square);

// The moves by which Black men other than the one on excludedSquare (and
// not standing on the target) can come to the target, by CanManReachSquare.
// The king is always asked; a pawn by IsBlackPawnAskedWithoutPinTest as it
// stands; any other man only when no pin freezes it. Room for
// MAX_MOVES. Returns the count.
std::uint8_t ListBlackMenReachingSquare(const TChessboard* board, int file, int rank, TMove* out, int excludedSquare);

// Removes the moves of the man on manSquare whose destination lies within
// king distance 1 of square; returns the new count (order kept).
std::uint8_t RemoveMovesNearSquare(TMove* moves, std::uint8_t count, int manSquare, int square);

// The square is on rank index 7 and empty with a White pawn right below it;
// with the pawn lifted no unpinned White man but the king attacks it and
// the exchange list of Black's attackers (X-rays included) holds one man.
bool IsPromotionSquareGuardedOnce(const TChessboard* board, int square);

// True when the Black move takes the only guard off the promotion square in
// front of the White pawn on pawnSquare (rank index 6): the mover guards it
// alone and its destination no longer does.
bool DoesBlackMoveAbandonPromotionGuard(const TChessboard* board, TMove move, int pawnSquare);
