#pragma once
// The four-byte move.

#include <cstdint>
#include <cstring>

#include "board/figure_codes.h"

// Byte 2 marks besides the promotion kind (bits 0-4).
inline constexpr std::uint8_t MOVE_MARK_REPLY_CHECKED = 0x20;  // put on a Black reply by the per-reply checks
inline constexpr std::uint8_t MOVE_MARK_FILTERED = 0x80;       // put by the candidate filter / per-reply checks
inline constexpr std::uint8_t MOVE_PROMOTION_MASK = 0x1f;

struct TMove {
  std::uint8_t m_ucFrom;
  std::uint8_t m_ucTo;
  std::uint8_t m_ucPromotion;  // bits 0-4 promotion kind, 0x20 and 0x80 marks
  std::uint8_t m_ucExtra;      // en-passant mark once made; sort weight before

  constexpr std::uint8_t PromotionKind() const { return m_ucPromotion & MOVE_PROMOTION_MASK; }
  constexpr bool IsNull() const { return m_ucFrom == m_ucTo; }
  std::uint32_t AsWord() const {
    std::uint32_t w;
    std::memcpy(&w, this, sizeof w);
    return w;
  }
  static TMove FromWord(std::uint32_t w) {
    TMove move;
    std::memcpy(&move, &w, sizeof move);
    return move;
  }
};
static_assert(sizeof(TMove) == 4);

inline constexpr TMove MakeMove(int from, int to, int promotion = 0, int extra = 0) {
  return TMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(promotion),
               static_cast<std::uint8_t>(extra)};
}

// Equal when from, to and promotion kind agree; marks and byte 3 are ignored.
constexpr bool MovesEqual(const TMove& a, const TMove& b) {
  return a.m_ucFrom == b.m_ucFrom && a.m_ucTo == b.m_ucTo && a.PromotionKind() == b.PromotionKind();
}

// qsort-style comparators on byte 3: ascending weight, unsigned and signed.
inline int CompareMovesByWeight(const void* a, const void* b) {
  return static_cast<const TMove*>(a)->m_ucExtra - static_cast<const TMove*>(b)->m_ucExtra;
}
inline int CompareMovesBySignedWeight(const void* a, const void* b) {
  return static_cast<std::int8_t>(static_cast<const TMove*>(a)->m_ucExtra) -
         static_cast<std::int8_t>(static_cast<const TMove*>(b)->m_ucExtra);
}

// Capacity of a shared move list.
inline constexpr int MAX_MOVES = 248;
