#pragma once
// Two tests about a Black queen's repeated checks: the corner pattern in
// which the checks cannot stop a mate, and whether White wins the man that
// has just moved.

#include "board/chessboard.h"

// Black king h7, White queen f7, White pawn g7, White king within two of g6,
// g8 empty, f7 and g7 not attacked by a Black man other than the king; or
// the mirror on the queen's side (a7, c7, b7, b6, b8).
bool IsQueenAndPawnCornerMatePattern(const TChessboard* board);

// The man on the last move's arrival square can be taken with gain.
bool CanWhiteWinMovedPiece(const TChessboard* board);
