#pragma once
// How Black's men can come to a square, as the king-route and promotion
// analyses ask it.
//
// TODO(special-heuristic choice): built from the short contracts the route
// and pawn predicates rely on, because no fuller rules for them exist. The
// reach test here is one move deep: a man reaches a square when one of its
// moves lands where it attacks the square (the king: next to it).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Appends to out (room for capacity moves; further appends refused) the
// moves of the man on fromSquare after which it attacks the target (a king:
// stands next to it); returns the number appended.
std::uint8_t CanManReachSquare(const TChessboard* board, int fromSquare, int targetSquare, TMove* out,
                               int capacity = MAX_MOVES);

// The moves by which Black men other than the one on excludedSquare (and
// not standing on the target) can come to the target, by CanManReachSquare.
// The king is always asked; a pawn on the king's file with the square below
// it empty, or diagonally below the king where it shields or takes, is
// asked as it stands; any other man only when no pin freezes it. Room for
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
