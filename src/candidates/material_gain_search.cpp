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
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  bool any = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove reply = replies[i];
    const int lost = TakenValue(board, reply) + PromotionGain(reply);
    const std::uint8_t made = MakeBlackMove(child, reply, false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return false;
    any = true;
    if (!CanWhiteGainMaterialWithin(child, plies - 1, target, gain - lost)) return false;
  }
  return any || board->m_cBlackKingChecker != CHECKER_NONE;
}

}  // namespace

bool CanWhiteGainMaterialWithin(TChessboard* board, int plies, int target, int gainSoFar) {
  if (plies <= 0) return false;
  if (plies % 2 == 0) return BlackRepliesKeepGain(board, plies, target, gainSoFar);
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    const int gain = gainSoFar + TakenValue(board, move) + PromotionGain(move);
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (gain >= target && BlackFigures(child) == 0) {
      const int back = std::max(BestBlackCaptureGain(child), BestBlackPromotionGain(child));
      if (gain - back >= target) return true;
    }
    if (plies > 1 && CanWhiteGainMaterialWithin(child, plies - 1, target, gain)) return true;
  }
  return false;
}
