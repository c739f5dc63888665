/*
 * Sets NF_DEPTH_VARIANT on a node with fewer plies left than the root, by way of a capture in the
 * last two plies, a material test and two board predicates, which run last.
 */
#include "heuristics/filter/few_men_classification.h"

#include "board/legal_move_counts.h"
#include "predicates/white_promotion_fact.h"

namespace {

int MenBesideKings(const TChessboard* b) {
  int n = 0;
  for (const std::uint8_t c : b->m_ucFigureCounts) n += c;
  return n;
}

// The man the board's last move took, 0 when none (or a pass).
TFigureCode TakenByLastMove(const TChessboard* b) {
  // The parent still shows the position before the move, so its target square holds the man taken.
  // A null board gives EMPTY, which lets the caller pass m_pParent unchecked.
  if (b == nullptr || b->m_pParent == nullptr || b->m_LastMove.IsNull()) return EMPTY;
  return b->m_pParent->m_ucSquares[b->m_LastMove.m_ucTo];
}

bool IsFigure(TFigureCode c) { return c != EMPTY && KindOf(c) >= KIND_BISHOP; }

}  // namespace

void ClassifyFewMenAfterCapture(TChessboard* board) {
  if ((board->m_usNodeFlags & NF_DEPTH_VARIANT) || board->m_usPliesLeft >= board->m_usRootPlies) return;
  const TFigureCode byBlack = TakenByLastMove(board);
  const TFigureCode byWhite = TakenByLastMove(board->m_pParent);
  if (byBlack == EMPTY && byWhite == EMPTY) return;
  const int m = MenBesideKings(board);
  // Five men or fewer pass outright. Six to ten need a captured figure, at most two figures a side
  // and no queen or rook left.
  if (m > 5) {
    const std::uint8_t* fc = board->m_ucFigureCounts;
    const int white = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_WHITE_BISHOPS] + fc[FC_WHITE_KNIGHTS];
    const int black = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
    const bool heavy = fc[FC_WHITE_QUEENS] + fc[FC_WHITE_ROOKS] + fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] > 0;
    if (!(IsFigure(byBlack) || IsFigure(byWhite)) || m > 10 || white >= 3 || black >= 3 || heavy) return;
  }
  if (!BlackKingHasFlightSquare(board, board->m_cBlackKingFile, board->m_cBlackKingRank)) return;
  if (!HasWhitePromotionFact(board)) board->m_usNodeFlags |= NF_DEPTH_VARIANT;
}
