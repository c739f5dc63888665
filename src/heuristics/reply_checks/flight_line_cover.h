#pragma once
// Whether a White rook or queen can take control, in one move, of the file
// (rank) beside the Black king on which three of its flights lie; the target
// is the square of that line level with the king.

#include "board/chessboard.h"

namespace reply_checks {

// The queen on `queen` covers file `file` at rank `kingRank`: by clearing
// the one man between it and the target, by moving along its rank onto the
// file, or by a diagonal move onto the file that Black cannot answer.
bool CanWhiteQueenCoverFlightFile(TChessboard* board, int file, int kingRank, int queen);
// The same for rank `rank` at file `kingFile`.
bool CanWhiteQueenCoverFlightRank(TChessboard* board, int kingFile, int rank, int queen);

// The rook on `rook` covers the file (rank) by the first two of the queen's
// ways.
bool CanWhiteRookCoverFlightFile(TChessboard* board, int file, int kingRank, int rook);
bool CanWhiteRookCoverFlightRank(TChessboard* board, int kingFile, int rank, int rook);

}  // namespace reply_checks
