#pragma once
// A White capture that leads to mate.

#include "board/chessboard.h"

// White to move: true when a White capture that Black cannot simply take back
// leaves every Black reply allowing mate in four; the capture is stored in
// the context's m_FoundWhiteMove.
bool FindCaptureThatMatesInFive(TChessboard* board);
