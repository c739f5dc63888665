#pragma once
// Has a Black man a first step? Asked by every forced-mate node, so it works
// from the board alone: a jump by figure code and a few square reads, no move
// generation, no copy and no pin test (for any man but the king). The king's
// flight test lifts it for a moment, hence the writable board.

#include <cstdint>

#include "board/chessboard.h"
#include "board/directions.h"

// By the code on the square: the king (its recorded square, whatever square
// is given) has a flight square; a pawn 0x82 can push, capture or take en
// passant; a bishop, rook or queen has a neighbour on its lines, a knight a
// target, without a Black man. False for other codes (0xA2 included).
bool CanBlackFigureMove(TChessboard* board, std::int8_t file, std::int8_t rank);

// A neighbour square without a Black man: (f-1, r), (f+1, r), (f, r-1),
// (f, r+1), then the four diagonals. No pin test.
bool CanBlackQueenMove(const TChessboard* board, int file, int rank);

// Whether step(df, dr) holds for one of the first steps of a Black knight
// or slider of this code: the knight's jumps, else the slider's directions.
template <class TStepTest>
bool AnyFirstStepOf(TFigureCode code, TStepTest&& step) {
  if (code == BLACK_KNIGHT) {
    for (const TStep& s : KNIGHT_STEPS)
      if (step(s.df, s.dr)) return true;
    return false;
  }
  const bool diagonal = (code & BLACK_BISHOP_OR_QUEEN) == BLACK_BISHOP_OR_QUEEN;
  const bool straight = (code & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool isDiagonal = df != 0 && dr != 0;
      if ((isDiagonal ? diagonal : straight) && step(df, dr)) return true;
    }
  return false;
}
