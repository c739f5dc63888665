#pragma once
// Writing generated moves into a caller's TMove array.
//
// Generators write the from square, the to square and the promotion byte of
// an entry and leave its fourth byte alone: callers keep the en-passant mark
// or a sort weight there.

#include <cassert>
#include <cstdint>

#include "board/figure_codes.h"
#include "board/move.h"

inline void WriteGeneratedMove(TMove* out, int& count, int from, int to, int promotion = 0) {
  TMove& m = out[count++];
  m.m_ucFrom = static_cast<std::uint8_t>(from);
  m.m_ucTo = static_cast<std::uint8_t>(to);
  m.m_ucPromotion = static_cast<std::uint8_t>(promotion);
}

// The four promotions in the order queen, rook, bishop, knight.
inline void WriteGeneratedPromotions(TMove* out, int& count, int from, int to) {
  for (const std::uint8_t kind : PromotionKinds) WriteGeneratedMove(out, count, from, to, kind);
}

// A move list of fixed capacity whose appends beyond it are refused, for
// lists that collect the moves of many men.
class TBoundedMoveWriter {
 public:
  TBoundedMoveWriter(TMove* out, int capacity) : m_pOut(out), m_iCapacity(capacity) {}

  bool Add(int from, int to, int promotion = 0) {
    if (m_iCount >= m_iCapacity) {
      assert(!"move list full");
      return false;
    }
    WriteGeneratedMove(m_pOut, m_iCount, from, to, promotion);
    return true;
  }
  void AddPromotions(int from, int to) {
    for (const std::uint8_t kind : PromotionKinds) Add(from, to, kind);
  }
  // A promotion set when the pawn reaches its last rank, a plain move else.
  void AddPawnMove(int from, int to, bool promotes) {
    if (promotes)
      AddPromotions(from, to);
    else
      Add(from, to);
  }
  int Count() const { return m_iCount; }

 private:
  TMove* m_pOut;
  int m_iCapacity;
  int m_iCount = 0;
};
