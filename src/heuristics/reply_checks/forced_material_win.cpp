#include "heuristics/reply_checks/forced_material_win.h"

#include <algorithm>

#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "predicates/material_gain_estimates.h"
#include "predicates/side_move_lists.h"

namespace {

// White must stay this far ahead after Black's best answer.
constexpr int kWinningMargin = 2;
// A White pawn on the seventh rank is worth more than a pawn.
constexpr int kSeventhRankPawnValue = 2;
constexpr int kSeventhRank = 6;
// The pawn a promotion spends, and the tempo a White promotion costs.
constexpr int kWhitePromotionCost = 2;
constexpr int kBlackPromotionCost = 1;

// The man on the destination is what a move takes: an en-passant capture,
// landing on an empty square, is counted as winning nothing.
int ValueOfMan(TFigureCode code) { return code == EMPTY ? 0 : FigureValueByType[KindOf(code)]; }

int PromotionValue(TMove move, int cost) {
  const int kind = move.PromotionKind();
  return kind == 0 ? 0 : FigureValueByType[kind] - cost;
}

bool WhiteStep(TChessboard* board, int plies, int balance, TMaterialWinAccept accept) {
  return SomeWhiteMovePasses(board, [board, plies, balance, accept](TChessboard* child, TMove move) {
    const int gain = ValueOfMan(board->m_ucSquares[move.m_ucTo]) + PromotionValue(move, kWhitePromotionCost);
    const int ahead = balance + gain;
    if (ahead >= kWinningMargin) {
      const int back = std::max<int>(BestBlackPromotionGain(child), BestBlackCaptureGain(child));
      if (ahead - back >= kWinningMargin && accept(child)) return true;
    }
    return plies > 1 && CanWhiteWinMaterialByForce(child, plies - 1, ahead, accept);
  });
}

bool BlackStep(TChessboard* board, int plies, int balance, TMaterialWinAccept accept) {
  return EveryBlackReplyPasses(board, [board, plies, balance, accept](TChessboard* child, TMove reply) {
    int loss = 0;
    if (!reply.IsNull()) {
      const TFigureCode taken = board->m_ucSquares[reply.m_ucTo];
      loss = taken == WHITE_PAWN && RankOf(reply.m_ucTo) == kSeventhRank ? kSeventhRankPawnValue : ValueOfMan(taken);
      loss += PromotionValue(reply, kBlackPromotionCost);
    }
    return CanWhiteWinMaterialByForce(child, plies - 1, balance - loss, accept);
  });
}

}  // namespace

bool CanWhiteWinMaterialByForce(TChessboard* board, int plies, int balance, TMaterialWinAccept accept) {
  if (plies <= 0 || accept == nullptr) return false;
  return (plies & 1) != 0 ? WhiteStep(board, plies, balance, accept) : BlackStep(board, plies, balance, accept);
}
