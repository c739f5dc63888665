#pragma once
// TBlockedPositionHooks: the blocked-position tests of the predicates, for
// the kernel's single-queen-mate switch and its global-register probe. The
// program installs them; a search run without them is an error
// (search_hooks.h).

struct TChessboard;

inline constexpr int BLOCKADE_KEY_SQUARES = 0;
inline constexpr int BLOCKADE_PERMANENT = 1;
inline constexpr int BLOCKADE_PERMANENT_ANY_PLIES = 2;

struct TBlockedPositionHooks {
  // The blockade pattern of the variant: 0 the key-square form, 1 the
  // permanent form, each with enough plies left; 2 the permanent form at
  // any ply count (a shown position).
  bool (*EvaluateBlockedPosition)(TChessboard* board, int variant);
  // Every Black man stays blocked once the single White queen is lifted
  // (variant 0 the quick test, 1 the permanent one): the material gate of
  // make-move's global-register probe.
  bool (*AreBlackPiecesBlockedWithoutWhiteQueen)(TChessboard* board, int variant);
};
