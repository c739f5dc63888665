#pragma once
// A Black slider's way out along one ray.

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/square_attacks.h"

// From (file, rank) along (df, dr): a square before the first Black man,
// a White man's square the last, that White does not attack.
inline bool RayHasSquareWhiteDoesNotAttack(const TChessboard* board, int file, int rank, int df, int dr) {
  for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    if (IsBlack(c)) return false;
    if (!IsSquareAttackedByWhiteScanning(board, f, r)) return true;
    if (c != EMPTY) return false;
  }
  return false;
}
