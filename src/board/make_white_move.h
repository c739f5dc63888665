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

// The make-move of the mate tests: MakeWhiteMove without the plies guard,
// the register probes, the heuristic relaxation, the knights-only rule and
// the root and ply marks; the single-queen-mate king rule and the bare-king
// refusal stay. It keeps counts, lists and the capture records in step and
// computes the square of the man checking the Black king, which the mate
// tests read. Castling rights are asked of the line's history (the board
// standing for the root when none is set). Returns false when refused; a
// refused copy is half changed and must be discarded. On true the copy holds
// the position after the move, plies one lower, m_cWhiteKingChecker -1 and
// m_cBlackKingChecker the checking square (-1 none, 64 two; left as it was
// when the board had no plies). Byte 3 of the move is written.
bool MakeWhiteMoveQuick(TChessboard* board, TMove& move);

// The same for code outside the search (checking whether a found move
// mates, the stored-variant check): no locked-area bishop lifted at the
// root, no single-queen-mate king rule, and a capture that leaves a bare
// Black king is made (the board gets NF_BLACK_BARE_KING) whatever White has.
bool MakeWhiteMoveQuickPlain(TChessboard* board, TMove& move);
