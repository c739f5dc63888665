#pragma once
// A move with a score byte, as the short-mate probes hand moves around.

#include <cstdint>

#include "board/move.h"

struct TScoredMove {
  TMove m_Move;
  std::uint8_t m_ucScore;
};

// TODO(short-mate solvers): built from the short contract: the four bytes of
// the move followed by the score byte.
inline TScoredMove* MakeMoveWithScore(TScoredMove* out, TMove move, std::uint8_t score) {
  out->m_Move = move;
  out->m_ucScore = score;
  return out;
}

// pair[0] = the move's from-square, pair[1] = the score; returns pair.
inline std::uint8_t* CopyFromSquareAndScore(std::uint8_t* pair, const TScoredMove& record) {
  pair[0] = record.m_Move.m_ucFrom;
  pair[1] = record.m_ucScore;
  return pair;
}
