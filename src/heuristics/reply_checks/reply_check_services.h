#pragma once
// Small services of the per-reply checks that the forced-mate choice asks.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Appends the squares of the White bishops, rooks and knights pinned to the
// White king (the caller clears the list).
// TODO(per-reply special-heuristic checks): built from the contract.
void CollectPinnedWhitePieces(const TChessboard* board, TShortSquareList* list);

// Balance of White attackers over Black defenders around the Black king.
// TODO(per-reply special-heuristic checks): not built; 0 claims no
// attacking edge.
std::int16_t KingZoneAttackBalance(const TChessboard* board);
