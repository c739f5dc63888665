#pragma once
// Which White men guard a square: the pawn that could take on it, and a
// blocked White figure among its attackers.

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
