#pragma once
// A locked position with a shuttling Black king: no rook or queen on the
// board, nothing but the kings can really move, and the Black king can only
// step to and fro between its square and one flight while the White king
// keeps a free move.

#include "board/chessboard.h"

bool IsLockedPawnPositionWithKingShuttle(TChessboard* board);
