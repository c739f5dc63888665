#pragma once
// The list of Black's checking moves, direct and discovered, castling and en
// passant included. The moves are pseudo-legal: no pin or own-king test is
// made, so the caller makes each with MakeBlackMove, which refuses illegal
// ones. A move that checks both directly and by discovery is listed twice.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: man by man from a1 to h8, its direct checks by its kind,
// then (not for a queen) its moves that uncover a Black slider. Writes from
// to and promotion kind; byte 3 is left as it was. out needs room for
// MAX_MOVES; returns the count.
std::uint8_t GenerateBlackCheckingMoves(TChessboard* board, TMove* out);

// The Black king on (file, rank), on a line to the White king with a Black
// slider behind it: its steps that leave that line (down, down-left,
// down-right, up, up-left, up-right, left, right), then castling from e8
// when the White king stands on the eighth rank with a free rank to e8.
// Appends at out[0]; returns the count written.
std::uint8_t AppendBlackKingMovesLeavingLine(const TChessboard* board, int file, int rank, TMove* out);

// The Black pawn on (file, rank), likewise: its pushes unless it stands on
// the White king's file, its captures (not those onto a diagonal of the
// king when the pawn stands on one), and en passant.
std::uint8_t AppendBlackPawnMovesLeavingLine(const TChessboard* board, int file, int rank, TMove* out);
