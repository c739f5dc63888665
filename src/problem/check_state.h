#pragma once
// Check and mate of a shown position: the checker squares recomputed from
// the squares, the check state of the side to move, and the mate test with
// the rating of a mate as model or ideal (mate_rating.h).

#include <cstdint>

#include "board/chessboard.h"

// Recomputes both checker squares (-1 none, 64 two or more). False when
// both kings are attacked, with nothing else changed; else stores the Black
// king's edge distance and returns true.
bool UpdateChecksAndKingEdgeDistance(TChessboard* board);

// For the side to move: 0 not in check, 1 check, 2 double check, read from
// the board's checker squares.
std::uint8_t GetCheckState(const TChessboard* board);

// 0 no mate, 1 mate; with `detail` and Black mated, 1 + RateMate. White's
// evasions are tried on the board's child slot, so a White-to-move board
// needs its search context and at most MAX_SEARCH_PLIES plies; the board
// itself is left as it was.
std::uint8_t IsCheckmate(TChessboard* board, bool detail);
