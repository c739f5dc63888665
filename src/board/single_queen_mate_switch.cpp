#include "board/single_queen_mate_switch.h"

#include "board/special_heuristic_bits.h"

// TODO(single-queen-mate switch): only the answer for a heuristic that is
// already on; the pattern itself is never recognised.
bool TryEnableSingleQueenMate(TChessboard* board) {
  return board->m_cBlackKingChecker == CHECKER_NONE && (board->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) != 0;
}

// TODO(single-queen-mate switch): the lists are left as the root
// preparation filled them.
void SplitMenForPositionType(TChessboard* /*board*/) {}
