#pragma once
// How widely the Black king can spread: a predicate of the heuristic path
// that the king-room probe also asks.

#include <algorithm>
#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/filter/white_pawn_run.h"

// Of the squares the Black king can walk to, the smaller of the number of
// distinct files and of distinct ranks (0 for none).
inline int CountDistinctFilesOrRanksOfList(TChessboard* board) {
  TKingReach reach;
  ListBlackKingReachableSquares(board, reach);
  std::uint8_t files = 0, ranks = 0;
  for (int i = 0; i < reach.m_ucCount; ++i) {
    files = static_cast<std::uint8_t>(files | (1u << FileOf(reach.m_ucSquares[i])));
    ranks = static_cast<std::uint8_t>(ranks | (1u << RankOf(reach.m_ucSquares[i])));
  }
  return std::min(__builtin_popcount(files), __builtin_popcount(ranks));
}
