#pragma once
// A move with a score byte, as the short-mate probes hand moves around.

#include <cstdint>
#include <cstring>

#include "board/move.h"

struct TScoredMove {
  TMove m_Move;
  std::uint8_t m_ucScore;
};

// Fills the record with the move and the score byte and returns it.
inline TScoredMove* MakeMoveWithScore(TScoredMove* out, TMove move, std::uint8_t score) {
  out->m_Move = move;
  out->m_ucScore = score;
  return out;
}

// The same from the move's 32-bit word (the empty key-figure value is the
// word 0xFFFFFFFF with score 0).
inline TScoredMove* MakeMoveWithScore(TScoredMove* out, std::uint32_t moveWord, std::uint8_t score) {
  std::memcpy(&out->m_Move, &moveWord, sizeof moveWord);
  out->m_ucScore = score;
  return out;
}

// pair[0] = the move's from-square, pair[1] = the score; returns pair.
inline std::uint8_t* CopyFromSquareAndScore(std::uint8_t* pair, const TScoredMove& record) {
  pair[0] = record.m_Move.m_ucFrom;
  pair[1] = record.m_ucScore;
  return pair;
}
