#pragma once
// A narrow quicker-mate probe of the forced-mate nodes: a White rook or
// queen comes from afar onto a file or rank beside the Black king's,
// survives there, threatens mate, and every Black reply then allows a mate
// that the cap-9 probe finds (a mate within 11 plies in all).

#include "board/chessboard.h"
#include "board/move.h"

// White to move: true when such a rook or queen move exists (false at once
// with fewer than 11 plies). The board is unchanged.
bool ProbeRookQueenMateNextToKing(TChessboard* board);

// False when the square lies more than one file and more than one rank from
// the Black king; else true when it is within king distance 3 of it or few
// obstacles stand between.
bool IsSquareCloseToBlackKingLine(const TChessboard* board, int file, int rank);

// The move filter of the probe (before any move is made): a rook or queen
// move onto a file or rank next to the king's that it did not hold, from a
// square not already close to the king's lines, to a square near the king
// or with a fairly open way to it.
bool IsRookQueenApproachCandidate(const TChessboard* board, TMove move);

// Board after White's move, Black to move and not in check: after a Black
// pass (on the child slot) White mates within four moves.
bool ThreatensMateInFourAfterPass(TChessboard* board);
