#pragma once
// Predicates of the short-mate solvers and quicker-mate probes: which Black
// moves survive a quick mate, how many Black pawns can still move, and how
// much stands between a square and the Black king's neighbourhood. Whether
// Black can take on a square is the kernel's CanBlackCaptureOnSquare.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: removes in place (keeping the order of the rest) every move
// that make-move refuses or declares doubtful, or after which White mates
// quickly: in one with one ply left, else within two (at a 3-ply cap) or
// three moves. Returns the new count.
std::uint8_t DropBlackMovesAllowingMateInThree(TChessboard* board, TMove* moves, std::uint8_t count);

// Black pawns (0x82), but the one on the excluded square, with a single step
// down (not onto a pendulum square under SH_SEASNAKE) or a capture of a White
// man diagonally down that the pin rule allows. No double steps, no en
// passant.
std::uint8_t CountMobileBlackPawns(const TChessboard* board, int excludedSquare);

// 0 within two files and two ranks of the Black king; otherwise the weight
// of the men on the line from two squares off the king (along the king's
// rank or file) to the square.
std::uint8_t WeighBlockersTowardBlackKing(const TChessboard* board, int file, int rank);

// Sum over the men strictly between the two squares: a Black man Black
// protects 8, an unprotected one 1; a White pawn stuck below a Black man
// with nothing to take 8; any other White man 1.
std::uint8_t WeighLineBlockers(const TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
