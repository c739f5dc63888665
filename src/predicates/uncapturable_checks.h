#pragma once
// Checks that Black cannot answer by taking the checking man. Each candidate
// (white_checking_moves.h) is made on the board's child slot; a check counts
// when neither the Black king nor another Black man can take the checker (for
// a discovered or double check: only when the king cannot take the moved man,
// which is all a capture could do against it).
//
// With Black to move every operation answers after a Black pass (not asked
// while Black is in check; it then answers false or 0). The unnamed trailing
// arguments are the unread square / flag values of the callers.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// One man, with the repetition step: a check that brings back an earlier
// position of the line (see line_repetition.h) is passed over. With Black to
// move: HasSafeMoveForWhitePiece on the pass board (no repetition step).
bool CanFigureGiveUncapturableCheck(TChessboard* board, int square, int = 0);

// One man, no repetition step: the number of counting checks.
std::uint8_t CountFigureUncapturableChecks(TChessboard* board, int square, int = 0);

// Every White man, with the repetition step. With Black to move:
// HasWhiteMoveGivingCheck on the pass board.
bool CanWhiteGiveUncapturableCheck(TChessboard* board, int = 255, int = 0);

// Every White man, no repetition step: writes each counting check, as
// make-move left it (byte 3 the en-passant mark), from out[0]; out needs room
// for MAX_MOVES entries. Returns the number written.
std::uint8_t ListWhiteUncapturableChecks(TChessboard* board, TMove* out);

// CanFigureGiveUncapturableCheck without the repetition step.
bool HasSafeMoveForWhitePiece(TChessboard* board, int square, int = 0);

// CanWhiteGiveUncapturableCheck without the repetition step.
bool HasWhiteMoveGivingCheck(TChessboard* board, int = 255, int = 0);
