#pragma once
// Has White, to move, a legal move after which the Black king is attacked?
// Decided from the squares, the king squares, the last move and the line's
// castling history, man by man, without making a move.

#include "board/chessboard.h"

// Pawn checks from below, en passant, promotions to a checking queen or
// knight, bishop, rook, queen and knight checks (captures included),
// discovered checks by a man that can leave the line, and castling checks;
// in check the question goes to CanWhiteAnswerCheckWithCheck. The board is
// not changed.
bool HasLegalWhiteCheckingMove(TChessboard* board);

// The White king is in check: one of its answers (the capture of the
// checker, en passant, an interposition, or a king step off a line that
// uncovers a slider) also checks the Black king.
bool CanWhiteAnswerCheckWithCheck(TChessboard* board);
