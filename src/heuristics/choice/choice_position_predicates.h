#pragma once
// Position predicates of the heuristic choice that the per-reply checks ask.
//
// TODO(special-heuristic choice): built from the short contracts the checks
// rely on; the choice's own versions replace them.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// The White men that can go to the square (file, rank) or, when a Black man
// stands there, take it: the king when next to it, pawns by a push (or the
// double step) onto an empty square or by a capture, the other men by their
// lines and jumps; pins to the White king respected. Each entry holds the
// man's square; returns their count.
std::uint8_t CanWhiteReachSquare(const TChessboard* board, int file, int rank, TAttackerList& out);

// A Black man can move onto the empty square: the king when next to it and
// White does not cover it, another man by its move (pins respected).
bool CanBlackMoveAnyMan(TChessboard* board, int square);

// The White pawn on the highest square (255 without one).
std::uint8_t FindHighestWhitePawn(const TChessboard* board);

// White pawns in the rectangle of files and ranks given (inclusive).
int CountWhitePawnsInArea(const TChessboard* board, int fileFrom, int rankFrom, int fileTo, int rankTo);
