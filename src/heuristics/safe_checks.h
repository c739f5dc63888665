#pragma once
// Checks after which the checking man is safe, asked with White to move
// (with Black to move, after a Black pass). In check with Black to move no
// pass can be made: the answer is then false.
// TODO(special-heuristic choice): the relaxation's null-move-first
// predicates own these; built here from their contract until they exist.

#include "board/chessboard.h"

// A legal White check lands on a square that Black cannot take on with the
// man gone from its from-square. Nothing is made.
bool HasWhiteCheckOntoSafeSquare(TChessboard* board);

// A checking move of the White man on the square, made on the child slot,
// leaves the moved man safe.
bool CanWhiteManGiveSafeCheck(TChessboard* board, int square);

// Some White queen passes CanWhiteManGiveSafeCheck; with Black to move a
// queen giving check now (any queen in a double check) is passed over.
bool CanWhiteQueenMoveSafely(TChessboard* board);
