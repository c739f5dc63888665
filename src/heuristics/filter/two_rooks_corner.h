#pragma once
// Two White rooks and a minor piece against a Black minor piece with the
// Black king on the edge at or next to a corner: the recogniser, the corner
// lines the rooks should hold and how the minor piece helps.

#include <cstdint>

#include "board/chessboard.h"

bool IsTwoRooksAgainstMinorInCorner(TChessboard* board);
// The rooks that cut the Black king off along a file or rank next to it.
int CountRooksCuttingOffBlackKing(TChessboard* board);
// The corner rank (file) a rook holds or can take, 255 none; chosen: the
// rook picked by the first search, which the second skips (255 none).
std::uint8_t FindRookCornerRank(const TChessboard* board, std::uint8_t* chosen);
std::uint8_t FindRookCornerFile(const TChessboard* board, std::uint8_t* chosen);
// How many of the corner file and rank White's minor piece covers: 0 to 2.
int CountMinorPieceCornerLines(const TChessboard* board, int cornerFile, int cornerRank);
