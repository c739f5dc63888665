#pragma once
// Length of a White king walk between two squares over open squares.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t NO_KING_PATH = 255;

// Squares whose entry in openSquares is 0 or less are closed; every other
// square is closed when Black attacks it (the White king lifted). The number
// of king steps of the path the depth-first search finds (trying the open
// neighbours nearest the target first), 255 when none. Not necessarily the
// shortest walk.
std::uint8_t GetKingPathLength(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                               const std::int8_t* openSquares);

// Depth-first search of White king steps from `from` to `to` over squares
// without White men. closedCache: 1 closed, -1 not yet tested (then closed
// when Black attacks it with the White king lifted), 0 open. deadEnds marks
// squares already searched. path[depth] is `from`; on success the walk is
// written up to the target. False when none is found or the solve stops.
// TODO(White candidate generation): built from the short contract the
// kernel relies on; the module's own version replaces it.
bool FindWhiteKingPath(TChessboard* board, int depth, std::uint8_t* path, int from, int to, std::int8_t* closedCache,
                       std::uint8_t* deadEnds);
