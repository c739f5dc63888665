#pragma once
// TCandidateGenerationHooks: the look-aheads of White's candidate
// generation that the kernel and the predicates ask. The program installs
// the table; a search run without it is an error (search_hooks.h).

#include <cstdint>

#include "board/move.h"

struct TChessboard;

struct TCandidateGenerationHooks {
  // X as make-move prepares it (White to move, Black's move just made): a
  // White check after which Black can only take its last move back without
  // repeating, or land on the square it left and then have no piece move
  // escaping a quick mate. True with that check in *out.
  bool (*FindCheckForcingBlackReturn)(TChessboard* board, TMove* out);
  // CanWhiteWinMaterial, except that a White move's immediate success also
  // needs that move's own gain to exceed 1 point.
  bool (*CanWhiteWinMaterialWithCapture)(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                         std::int16_t gainSoFar, std::int8_t edgeLimit);
  // The White rook's move from rookSquare to target holds against every
  // Black reply (depth bounds the look-ahead).
  bool (*DoesWhiteRookMoveStopPawn)(TChessboard* board, int rookSquare, int target, std::int8_t depth);
};
