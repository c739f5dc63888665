#pragma once
// The Black rooks and queens that can hardly move and the sweeping White
// rook: how many directions a Black heavy piece has to a square White cannot
// win, whether one is nearly trapped, and whether a White rook on the first
// rank suits the position to sweep Black's pawns.

#include <cstdint>

#include "board/chessboard.h"

// The White bishop, rook or queen on the square pins a Black man that then
// cannot move along the pin line (a rook, knight or capture-only pawn on a
// diagonal; a bishop, knight or capture-only pawn on a file or rank).
bool DoesWhiteSliderPinImmobileBlackMan(const TChessboard* board, int square);
bool SuitsSweepingWhiteRook(TChessboard* board);
// With both the sweeping rook and a key White rook chosen: true keeps the
// sweeping rook, false the key rook.
bool PrefersSweepingRookOverKeyRook(TChessboard* board);
// The directions in which the Black rook (0..4) or queen (0..8) on the
// square has a square White cannot win; the board is as before on return.
std::uint8_t CountBlackRookSafeDirections(TChessboard* board, int square);
std::uint8_t CountBlackQueenSafeDirections(TChessboard* board, int square);
bool IsBlackRookNearlyTrapped(TChessboard* board, int square);
// A Black rook or queen with one way out that White is about to close.
bool HasNearlyTrappedBlackHeavyPiece(TChessboard* board);
