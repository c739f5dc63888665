#pragma once
// Making a Black move or a pass on a copy of a node (copy-make: the caller
// copies the node into its child slot and points the copy's m_pParent at
// the node).

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_move_result.h"
#include "board/move.h"

// Plays a Black reply, or a pass (from == to), and returns MAKE_MOVE_MADE,
// MAKE_MOVE_REFUSED, or MAKE_MOVE_DOUBTFUL: made, but White cannot mate by
// the material rules or the ending is drawn; callers cut the line there.
// With legalityKnown set the king-in-check tests are skipped (for moves
// already known legal). Byte 3 of the move is written (1 for en passant).
//
// Refuses the capture-only pawn 0xA2 moving straight, any pawn move at the
// blocked-pawns depth of SH_USEBLOCKBLACKPAWNSLEVEL, castling whose rook has
// moved in the line, and (unless legality is known) moves that leave the
// king in check. On MADE and DOUBTFUL the summary is complete with
// m_cBlackKingChecker -1 and m_cWhiteKingChecker the checking square. A
// pass changes only the plies, the last move and the White checker. A board
// without plies left is refused.
std::uint8_t MakeBlackMove(TChessboard* board, TMove& move, bool legalityKnown);

// Black to move: whether White mates in one after Black passes (on a copy in
// the child slot). When Black is in check the copy is left unchanged, since
// Black may not pass then; callers test the checker first. With no plies
// left there is no White move: false.
bool TestMateInOneAfterBlackPass(TChessboard* board);
