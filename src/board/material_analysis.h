#pragma once
// The steps that end MakeBlackMove: the material analysis (which may find
// that White cannot mate any more, or only by a few patterns it keeps
// watching), the global-register probe, and the single-queen-mate step.

#include <cstdint>

#include "board/chessboard.h"

// Runs on the board after Black's move (plies already lowered, White to
// move, m_LastMove the move, m_pParent the board before it). `blackCaptured`
// tells whether the move took a White man (en passant included). Returns
// MAKE_MOVE_DOUBTFUL when the line cannot lead to a mate by the material
// rules, else MAKE_MOVE_MADE; the board stays complete either way.
// Maintains state flags 0x0400, 0x0800 and 0x1000.
std::uint8_t AnalyseMaterialAfterBlackMove(TChessboard* board, bool blackCaptured);

// Most Black moves leave nothing to analyse: no capture, no promotion in
// this move or White's before it, no watched material, and White's men are
// not the lone queen of the single-queen mate. The test reads only what the
// full analysis reads first, so the make-move may skip the call on it.
inline bool IsMaterialAnalysisIdle(const TChessboard* board, bool blackCaptured) {
  const auto* c = board->m_ucFigureCounts;
  return !blackCaptured && (board->m_usStateFlags & (SF_MATERIAL_WATCH | SF_WRONG_BISHOP)) == 0 &&
         board->m_LastMove.PromotionKind() == 0 &&
         (board->m_pParent == nullptr || board->m_pParent->m_LastMove.PromotionKind() == 0) &&
         (c[FC_WHITE_QUEENS] != 1 || c[FC_WHITE_PAWNS] != 0 || c[FC_WHITE_ROOKS] != 0);
}

// The same ending for the plain make-move, which gives no verdict: the
// wrong-bishop flag and the global-register probe (under the same
// conditions), then the single-queen-mate step.
void FinishBlackMoveWithoutVerdicts(TChessboard* board, bool blackCaptured);
