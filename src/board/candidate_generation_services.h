#pragma once
// Services of White's candidate generation that make-move's look-ahead asks.
//
// TODO(White candidate generation): the real search of checks that force
// mate replaces this; until then none is found, so the SH_KEYWHITEFIGURE
// look-ahead drops that heuristic.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White to move: collects into `out` (room for MAX_MOVES) the checking moves
// after which every Black reply is answered by a mate; true when one exists.
bool FindChecksForcingMate(TChessboard* board, TMove* out);

// The White pawn on the square promotes unhindered.
// TODO(White candidate generation): not built yet; never claims it.
inline bool IsWhitePawnPromotionUnstoppable(const TChessboard* /*board*/, int /*square*/) { return false; }

// CanWhiteWinMaterial, except that a White move's immediate success also
// needs that move's own gain to exceed 1 point.
// TODO(White candidate generation): not built yet; never claims a win.
inline bool CanWhiteWinMaterialWithRealGain(TChessboard* /*board*/, std::uint8_t /*plies*/, std::int16_t /*threshold*/,
                                            std::int16_t /*gainSoFar*/, std::int8_t /*edgeLimit*/) {
  return false;
}

// The White rook's move from rookSquare to target holds against every Black
// reply (depth bounds the look-ahead).
// TODO(White candidate generation): not built yet; never claims it.
inline bool DoesWhiteRookMoveStopPawn(TChessboard* /*board*/, int /*rookSquare*/, int /*target*/,
                                      std::int8_t /*depth*/) {
  return false;
}
