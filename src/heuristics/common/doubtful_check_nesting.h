#pragma once
// Raised while a heuristic check (and the searches it starts) runs on the
// thread, so that the moves log stays silent; lowered on every way out, an
// exception included.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"

class TDoubtfulCheckNesting {
 public:
  explicit TDoubtfulCheckNesting(TChessboard* board) : m_ucCounter(StateOf(board).m_Counters.m_ucDoubtfulCheckNesting) {
    ++m_ucCounter;
  }
  ~TDoubtfulCheckNesting() { --m_ucCounter; }
  TDoubtfulCheckNesting(const TDoubtfulCheckNesting&) = delete;
  TDoubtfulCheckNesting& operator=(const TDoubtfulCheckNesting&) = delete;

 private:
  std::uint8_t& m_ucCounter;
};
