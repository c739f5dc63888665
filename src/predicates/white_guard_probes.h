#pragma once
// Which White men guard, or could come to guard, a square?
// TODO(special-heuristic choice): built from the short contracts the board
// predicates rely on; the module's own versions replace them.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// The square of a White pawn diagonally below (file, rank), the lower file
// first, skipping squares already in the list; 255 when none. Pins are not
// asked.
std::uint8_t FindWhitePawnCaptureSource(const TChessboard* board, int file, int rank, const TShortSquareList* skip);

// True when a White figure (not king or pawn) that attacks the square, neither
// pinned nor behind another attacker, is itself blocked
// (IsWhiteFigureBlocked).
bool IsSquareAttackedByBlockedWhiteFigure(TChessboard* board, int file, int rank);

// For every White man except one on the square, in square order, the moves
// (pins respected) after which the moved man guards the square: king steps
// from king distance 2 onto unattacked common neighbours, pawn pushes and
// captures onto squares attacking it, figure moves onto squares attacking
// it along an open line or by a jump. Moves are (from, to, 0, 0); out needs
// room for MAX_MOVES entries. Returns the count.
std::uint8_t GenerateWhiteMovesGuardingSquare(TChessboard* board, int file, int rank, TMove* out);
