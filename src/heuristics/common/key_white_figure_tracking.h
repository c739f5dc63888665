#pragma once
// Where the key White figure of SH_KEYWHITEFIGURE stands now: the rook or
// bishop that pins a Black man to the Black king may have slid along its
// line, and the king may have stepped off it. Asked at every node while the
// bit is set (the callers test it); reads the board and the search context.

#include <cstdint>

#include "board/chessboard.h"

// out[0]: the figure's square (255 none); out[1]: 1 when the Black king has
// just stepped off the rook's line and White still forces mate by checks,
// else 0. Returns out.
std::uint8_t* FindKeyWhiteFigure(const TChessboard* board, std::uint8_t* out);
