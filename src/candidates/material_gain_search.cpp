/*
 * Searches for forced material wins by mutual recursion: a White ply needs one move that works, a
 * Black ply needs every reply to leave the win intact, and each step passes on one ply less. The
 * running gain rises with White's captures and promotions and falls with Black's.
 */
#include "candidates/material_gain_search.h"

#include <algorithm>

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "predicates/material_gain_estimates.h"
#include "predicates/side_move_lists.h"

namespace {

int BlackFigures(const TChessboard* b) {
  const std::uint8_t* fc = b->m_ucFigureCounts;
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
}

// What a move wins beside the man it takes: a promotion less the pawn.
int PromotionGain(const TMove& move) {
  const int kind = move.PromotionKind();
  return kind == 0 ? 0 : FigureValueByType[kind] - 1;
}

int TakenValue(const TChessboard* board, const TMove& move) {
  const TFigureCode taken = board->m_ucSquares[move.m_ucTo];
  return taken == EMPTY ? 0 : FigureValueByType[KindOf(taken)];
}

bool BlackRepliesKeepGain(TChessboard* board, int plies, int target, int gain) {
  return EveryBlackReplyPasses(board, [&](TChessboard* child, TMove reply) {
    // The taken man is read from the board before the reply, where it still stands on the target
    // square.
    const int lost = TakenValue(board, reply) + PromotionGain(reply);
    return CanWhiteGainMaterialWithin(child, plies - 1, target, gain - lost);
  });
}

}  // namespace

bool CanWhiteGainMaterialWithin(TChessboard* board, int plies, int target, int gainSoFar) {
  if (plies <= 0) return false;
  if (plies % 2 == 0) return BlackRepliesKeepGain(board, plies, target, gainSoFar);
  return SomeWhiteMovePasses(board, [&](TChessboard* child, TMove move) {
    const int gain = gainSoFar + TakenValue(board, move) + PromotionGain(move);
    // With target 5 and gain 5, a best Black answer worth 1 leaves 4, so the move does not succeed
    // here and can only do so deeper, if plies remain.
    if (gain >= target && BlackFigures(child) == 0) {
      const int back = std::max(BestBlackCaptureGain(child), BestBlackPromotionGain(child));
      if (gain - back >= target) return true;
    }
    return plies > 1 && CanWhiteGainMaterialWithin(child, plies - 1, target, gain);
  });
}
