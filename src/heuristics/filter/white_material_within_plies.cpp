/*
 * Searches a few plies for a White material gain by two routines that call each other through the
 * public entry: at odd plies one good White move is enough, at even plies each Black reply must
 * still leave White a win. The running gain is handed down, raised by what White takes and lowered
 * by what Black takes.
 */
#include "heuristics/filter/white_material_within_plies.h"

#include <algorithm>

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "predicates/material_gain_estimates.h"
#include "predicates/side_move_lists.h"

namespace {

// The value of the man the move takes (a pawn en passant), and of its
// promotion less the pawn.
int MoveGain(const TChessboard* board, TMove move) {
  const TFigureCode taken = board->m_ucSquares[move.m_ucTo];
  int gain = FigureValueByType[KindOf(taken)];
  if (taken == EMPTY && KindOf(board->m_ucSquares[move.m_ucFrom]) == KIND_PAWN &&
      FileOf(move.m_ucFrom) != FileOf(move.m_ucTo))
    gain = 1;
  if (move.PromotionKind() != 0) gain += FigureValueByType[move.PromotionKind()] - 1;
  return gain;
}

bool HasBlackFigure(const TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  return fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS] != 0;
}

int WhiteToMove(TChessboard* board, int plies, int threshold, int gain, TMove* list) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  int found = 0;
  for (int i = 0; i < n; ++i) {
    const int g = gain + MoveGain(board, moves[i]);
    TChessboard* child = CopyIntoChildSlot(board);
    // A move that gets no child slot or is refused counts as no win and is passed over.
    if (child == nullptr || MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    bool wins = false;
    if (g >= threshold) {
      // Black's better single answer is deducted, not both. With threshold 3, a gain of 5 and a
      // best answer of 1, t is 4: enough when Black has no figure left, too little otherwise,
      // where 11 is asked.
      const int t = g - std::max(BestBlackPromotionGain(child), BestBlackCaptureGain(child));
      wins = t >= threshold && (!HasBlackFigure(child) || t >= 11);
    }
    // The deeper search gets g and not t, because it plays Black's answers itself and would
    // otherwise deduct them twice.
    if (!wins && plies > 1) wins = CanWhiteWinMaterialWithinPlies(child, plies - 1, threshold, g, nullptr) != 0;
    if (!wins) continue;
    if (list == nullptr) return 1;
    list[found++] = moves[i];
  }
  return found;
}

int BlackToMove(TChessboard* board, int plies, int threshold, int gain) {
  const bool every = EveryBlackReplyPasses(board, [board, plies, threshold, gain](TChessboard* child, TMove reply) {
    const int lost = MoveGain(board, reply);
    return CanWhiteWinMaterialWithinPlies(child, plies - 1, threshold, gain - lost, nullptr) != 0;
  });
  return every ? 1 : 0;
}

}  // namespace

int CanWhiteWinMaterialWithinPlies(TChessboard* board, int plies, int threshold, int gain, TMove* list) {
  if (plies <= 0) return 0;
  return plies % 2 == 1 ? WhiteToMove(board, plies, threshold, gain, list) : BlackToMove(board, plies, threshold, gain);
}
