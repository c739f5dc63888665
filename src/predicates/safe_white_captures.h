#pragma once
// Which White men can take a Black man without being taken back: the
// safe-capture test the material estimates and the heuristic tests share.
// Squares emptied for a test are put back before these return; the board
// must belong to the calling thread.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"
#include "board/move.h"

// The White pawn's en-passant capture (move) uncovers a White slider on the
// Black king: along a diagonal through the captured pawn's square, along the
// rank both pawns leave, along the from-square's rank or file, or along a
// diagonal through the from-square that the capture leaves. Nothing is
// tested along the captured square's file.
bool DoesWhiteEnPassantUncoverCheck(TChessboard* board, TMove move);

// The target holds a Black man. Writes to the front of out, in the order
// tried, the squares of the White men that can take it without Black taking
// back (a capture that uncovers check is kept unless it lands next to the
// Black king on a square White does not hold), and returns their number.
// Tried: the unpinned White attackers, then the king when the target is not
// guarded, then pawns taking en passant right after the Black double step.
// With White in check from elsewhere only the king may take.
std::uint8_t ListWhiteMenReachingSquare(TChessboard* board, int file, int rank, TAttackerList& out);

// The first-hit form of the same test: true when some White man takes the
// Black man on the target safely, the first such man's square in out[0].
bool CanWhiteReachSquare(TChessboard* board, int file, int rank, std::uint8_t* out);
