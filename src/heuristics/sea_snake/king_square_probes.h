#pragma once
// The king-square probes of the sea-snake pattern: with the White king on a
// square and Black to move, does every Black move that matters lose at
// once? Levels 4 to 1 choose the depth of the capture-mate search that
// judges Black's moves. The board is left as it was. A probe that would
// have to move on a board with no plies left shows nothing (false).

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/sea_snake/capture_mate_search.h"

namespace sea_snake {

// The square's availability, then the probe of the king on it; a square
// that only Black pawns guard is judged with them taken first: the answer
// for that case goes to *out (false is returned then). out may be null.
template <int Level>
bool ProbeSquareReachRecursive(TChessboard* board, int file, int rank, const std::uint8_t* record,
                               TKingSquareList* kingSquares, std::uint8_t* out);

// The White king put on the square: every Black move that counts is met.
template <int Level>
bool ProbeWhiteKingSquare(TChessboard* board, int file, int rank, const std::uint8_t* record,
                          TKingSquareList* kingSquares);

// The record bytes of the context's sea-snake settings (pendulum squares,
// approach square, turn-back square, pendulum piece).
struct TPatternRecordBytes {
  std::uint8_t m_uc[5];
};
TPatternRecordBytes ContextPatternRecord(const TChessboard* board);

}  // namespace sea_snake
