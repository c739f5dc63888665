#pragma once
// How beautiful a mate of the Black king is: plain, pure ("model") or pure
// with every White man taking part ("ideal").

#include <cstdint>

#include "board/chessboard.h"

// Black mated: 0 plain mate, 1 pure mate (no square of the king's field is
// covered twice), 2 pure mate in which every White man takes part, by
// covering a field square or by a pin without which Black could answer the
// check. Works on a copy; the board is not changed. 0 when Black is not in
// check.
std::uint8_t RateMate(const TChessboard* board);

// The square of the Black man that the White rook, bishop or queen on
// `square` pins against the Black king: the man must be the first on the
// way to the king, must not itself move along that kind of line, and
// nothing may stand between it and the king. 0 when there is none (a pinned
// man never stands on a corner such as a1).
std::uint8_t FindPinnedBlackPiece(const TChessboard* board, int square);
