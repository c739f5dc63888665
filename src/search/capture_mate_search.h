#pragma once
// A White capture that leads to mate. Black must not be able to take the
// capturer back (king, unpinned man); the capture found is stored in the
// context's m_FoundWhiteMove.

#include "board/chessboard.h"

// White to move: true when a White capture that Black cannot simply take back
// leaves every Black reply allowing mate in four; the capture is stored in
// the context's m_FoundWhiteMove.
bool FindCaptureThatMatesInFive(TChessboard* board);

// White to move: true when a White capture that Black cannot simply take back
// mates at once or leaves every Black reply allowing a mate in one.
bool FindSafeWhiteCaptureWithMate(TChessboard* board);
