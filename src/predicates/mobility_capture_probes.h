#pragma once
// Cheap yes/no probes on one square or one move, for the White candidate
// filter.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: after the Black move (made on the child slot as legal), the
// square holds a White man that has at least one move.
bool CanWhiteManMoveAfterBlackMove(TChessboard* board, int square, TMove move);

// Black to move: IsMateByUncapturableChecks, 3 plies, after the Black move.
bool IsMateByChecksAfterBlackMove(TChessboard* board, TMove move);

// White to move: a legal White checking capture that Black cannot win back;
// with a target other than -1 it must land on the target or keep it covered.
bool HasSafeCheckingCapture(TChessboard* board, std::int8_t target);

// The man on the square (a Black knight, or a rook, bishop or queen of either
// colour) can step onto a square next to the Black king that holds no Black
// man. False for kings, pawns and White knights.
bool CanFigureReachBlackKingZone(const TChessboard* board, int file, int rank);
