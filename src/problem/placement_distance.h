#pragma once
// How far a FEN placement is from a board, for the search of similar
// positions: squares that differ, a man merely standing elsewhere counted
// once, and optionally the best of the mirror image and small shifts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/chessboard.h"

// Squares that separate the board from the placement. With transforms, the
// smallest of that, the mirror image's count plus 1, and the counts of the
// placement shifted one or two files left or right or one rank up or down,
// each plus the men the shift pushed off the board.
std::uint8_t PlacementDistance(const TChessboard* board, std::string_view placement, bool transforms);

// Decodes one rank from `index` into 8 squares: the letters K Q R B N P (and
// the Polish G W H S) in either case give men, a digit that many empty
// squares; other characters are skipped, and nothing past the eighth square
// is written (unfilled squares stay empty). Reading stops at '/', a blank or
// the end; the result is the index after the '/' when one follows, else
// where reading stopped.
std::size_t RankSquaresFromText(std::string_view text, std::size_t index, TFigureCode (&rank)[8]);
