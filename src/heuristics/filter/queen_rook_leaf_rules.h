#pragma once
// The leaf rules of the queen-against-rook mate searches: positions after a
// White move that the searches take as won without looking further. They
// encode the ending of a White queen against a Black rook (with pawns) and
// a White move onto the search's target square. Moves are tried on child
// slots; the board is never changed.

#include "board/chessboard.h"

// Black to move. Won: without a Black rook, a safe (or no, or a second)
// White queen and no Black pawn about to promote; in check, mate, a cornered
// king whose every reply is met, a king without flights whose every move
// loses the rook, or the rook won whatever Black plays.
bool IsQueenRookPositionWon(TChessboard* board);

// Black to move after White's move onto the target square, out of check:
// every Black move is met (a pawn reaching the target refutes; a promotion
// needs White to cover the square; anything else needs a mate in one, a
// mate in two by checks, or a lone rook White can reach).
bool DoesTargetMoveLeaveNoEscape(TChessboard* board);

// Black to move, out of check, queen against rook with the kings two steps
// apart and no safe Black check: the queen is safe, a Black pawn can come
// to the target square, and a Black pass is not met by a mate in one.
bool IsQueenRookPawnPositionWon(TChessboard* board);

// Black to move: after every legal Black move (the pass of one-colour play
// included) White can take on the square, or on the destination when the
// man on the square moved; a doubtful move fails. Without a legal move:
// whether Black is in check.
bool CanWhiteTakeManWhateverBlackPlays(TChessboard* board, int square);

// A Black pawn can come to the square (ranks 1 to 5) by a step and a
// capture, or from the seventh rank by the double step and a capture onto
// the fourth; its pin to the Black king respected.
bool CanBlackPawnReachSquare(const TChessboard* board, int square);
