#pragma once
// The squares barred to the White king in a sweeping-rook position: the
// squares Black's men guard along the line in which Black moves only its
// king (the king-only defence search). Kept in the filter's line state
// until the next call or until the heuristics are chosen again.

#include "board/chessboard.h"
#include "search/move_entry_tree.h"

struct TBarredSquares {
  std::uint8_t m_ucSquares[64];
  std::uint8_t m_ucCount;
  bool Contains(int s) const {
    for (int i = 0; i < m_ucCount; ++i)
      if (m_ucSquares[i] == s) return true;
    return false;
  }
  void Add(int s) {
    if (!Contains(s) && m_ucCount < 64) m_ucSquares[m_ucCount++] = static_cast<std::uint8_t>(s);
  }
};

// Empties the barred-square list and fills it anew (at least 17 plies and
// a White queen needed).
void CollectKingOnlyDefenceSquares(TChessboard* board);

// Appends to out the squares Black's men guard along the tree's lines.
void CollectBlackGuardedSquaresInTree(TChessboard* board, const TMoveEntryArray& nodes, TBarredSquares& out);
