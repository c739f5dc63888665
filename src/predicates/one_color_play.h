#pragma once
// Preconditions of one-colour play (SH_ONECOLORPLAYPOSSIBLE): the White
// knights can reach the Black king's neighbourhood, the pawns stay out of the
// way of the chosen square colour, a Black bishop next to its king does no
// harm. The colour of (f, r) is (f + r) & 1.

#include <cstdint>

#include "board/chessboard.h"

struct TKnightSquaresNextToKing {
  std::uint8_t m_ucCount;          // 0, 1 or 2
  std::uint8_t m_ucSquares[2][2];  // (file, rank) pairs
};

// The squares next to the king (on the board) from which a knight on the
// knight square would best approach it; none when the knight is more than
// three files or ranks away or more than five steps of file and rank.
TKnightSquaresNextToKing ListKnightSquaresNextToKing(int knightSquare, int kingSquare);

// True when the White lists are valid and every listed White knight has a
// square next to the Black king that holds no Black man but a bishop and
// that at most one White man attacks.
bool IsOneColorPlayPossibleForKnights(const TChessboard* board);

// True when no pawn spoils play on squares of the colour (0 or 1).
bool IsOneColorPlayPossibleForBlackPawns(const TChessboard* board, int colour);

// 1 when the Black bishop on the square does no harm to one-colour play, else
// 0: far from its king, just moved there, or attacked on the other colour.
std::uint8_t IsOneColorPlayPossibleForBlackBishop(const TChessboard* board, int square);
