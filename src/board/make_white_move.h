#pragma once
// Making a White move on a copy of a node (copy-make: the caller copies the
// node into its child slot and points the copy's m_pParent at the node).

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_move_result.h"
#include "board/move.h"

// Plays a pseudo-legal White move (right man, reachable square, castling
// only with the squares between king and rook empty) and returns
// MAKE_MOVE_MADE or MAKE_MOVE_REFUSED. Byte 3 of the move is written (1 for an
// en-passant capture). Castling rights come from the root board and the
// parent chain; the generator, not make-move, checks that the king does not
// castle out of or through check.
//
// On success the whole summary is current: counts, king squares, White
// lists, m_cWhiteKingChecker -1, m_cBlackKingChecker the checking square
// (-1 none, 64 two), m_LastMove the move, plies one lower. Besides the king
// left in check it refuses what the problem's special rules, the material
// rules (a bare king against bishops of one colour, the knights-only rule)
// and the single-queen-mate king rule exclude. A refused board is half
// changed and must be discarded. A board without plies left is refused.
std::uint8_t MakeWhiteMove(TChessboard* board, TMove& move);
