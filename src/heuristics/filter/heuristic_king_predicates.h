#pragma once
// King and attacker tests of the heuristic path's rules. What a test lifts
// is back before it returns.

#include <cstdint>

#include "board/chessboard.h"
#include "board/square_scans.h"

// One-colour play is on (mode 1 or 2).
bool IsOneColourPlayActive(const TChessboard* board);

// Some White man attacks the square: two or more attackers, or one that does
// not stand on the excluded square.
bool IsSquareAttackedByWhiteOtherThan(const TChessboard* board, int square, int excludedSquare);

// A neighbour of the Black king on files b-g and ranks 2-7, or one whose
// file and rank both lie two or more from the edge, that White does not
// attack.
bool HasBlackKingInnerSafeNeighbour(const TChessboard* board);
bool HasBlackKingCentralSafeNeighbour(const TChessboard* board);

// Some Black man other than the king, on a square of the playing colour in
// one-colour play, that White can take (CanWhiteCaptureOnSquare).
bool CanWhiteCaptureAnyBlackFigure(TChessboard* board);

// The squares strictly between two squares of one file, rank or diagonal
// are empty.
bool AreSquaresBetweenEmpty(const TChessboard* board, int a, int z);
