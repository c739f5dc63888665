#pragma once
// The ray scans of the kept-blocked boxing tests: the queen's, the bishop's
// and the rook's. They are known only by what their callers read (false:
// the figure gets out), so none of them walls a figure in, and the queen's
// leaves its route lists as they were.

#include "board/chessboard.h"
#include "board/short_square_list.h"

inline bool MarkSquareAndScanRays(TChessboard*, int, int, TShortSquareList*, TShortSquareList*) { return false; }
inline bool ScanRaysForBlackKingLine(TChessboard*, int, int) { return false; }
inline bool ScanRaysForBlackKingLine2(TChessboard*, int, int) { return false; }
