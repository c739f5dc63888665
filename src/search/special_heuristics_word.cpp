/*
 * Changes a board's heuristics word and recomputes the key derived from it, so that the two agree
 * when a function returns.
 */
#include "search/special_heuristics_word.h"

#include "board/chessboard.h"
#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"

void SetSpecialHeuristicsWord(TChessboard* board, std::uint32_t word) {
  board->m_uiSpecialHeuristics = word;
  // The key is computed from the board, so the new word must already be stored. A nonzero word
  // leaves the search mode as it was.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  if (word == 0) board->m_ucSearchMode = 2;
}

void ClearKeyFigureAndForcedMateHeuristics(TChessboard* board) {
  const bool forcedMate = (board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0;
  if (board->m_uiSpecialHeuristics & SH_KEYWHITEFIGURE) {
    board->m_uiSpecialHeuristics &= ~SH_KEYWHITEFIGURE;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
  if (forcedMate) {
    board->m_uiSpecialHeuristics &= ~SH_FINDFORCEDMATE;
    board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  }
}
