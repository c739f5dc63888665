#include "search/special_heuristics_word.h"

#include "board/chessboard.h"
#include "board/heuristics_key.h"

void SetSpecialHeuristicsWord(TChessboard* board, std::uint32_t word) {
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  if (word == 0) board->m_ucSearchMode = 2;
}
