#pragma once
// Black figures ringed by their own men: every square next to the figure in
// its directions holds a Black man (the king only where allowed), so that
// it cannot move at all. The bishop's ring also holds across a White pawn
// that Black cannot win.

#include "board/chessboard.h"

// Queen: all eight neighbours. Rook: the four on its lines. Bishop: the
// four on its diagonals. With tryRelease a broken ring still holds when the
// figure's held-in scan finds no way out.
bool IsSquareRingOfBlackMen(TChessboard* board, int file, int rank, bool allowKing, bool tryRelease);
bool IsSquareOrthogonalRingOfBlackMen(const TChessboard* board, int file, int rank, bool allowKing, bool tryRelease);
bool IsSquareDiagonalRingOfBlackMen(const TChessboard* board, int file, int rank, bool allowKing, bool pawnRuleOff,
                                    bool tryRelease);
// Every knight square of (file, rank) on the board holds a Black man.
bool AreKnightTargetsHeldByBlackMen(const TChessboard* board, int file, int rank, bool allowKing);
