#pragma once
// A small list of distinct squares with a count byte.

#include <cassert>
#include <cstdint>

template <int Capacity>
struct TSquareList {
  std::uint8_t m_ucSquares[Capacity];
  std::uint8_t m_ucCount;

  static constexpr int kCapacity = Capacity;

  void Clear() { m_ucCount = 0; }
  bool Contains(std::uint8_t square) const {
    for (int i = 0; i < m_ucCount; ++i)
      if (m_ucSquares[i] == square) return true;
    return false;
  }
  // Appends unless full or already present; false when the square was refused
  // because the list is full.
  bool Add(std::uint8_t square) {
    if (Contains(square)) return true;
    if (m_ucCount >= Capacity) {
      assert(!"square list full");
      return false;
    }
    m_ucSquares[m_ucCount++] = square;
    return true;
  }
  const std::uint8_t* begin() const { return m_ucSquares; }
  const std::uint8_t* end() const { return m_ucSquares + m_ucCount; }
};

// 23 one-byte squares followed by the count byte, no square twice. Appends
// stay bounded; a list that can truly need more (a queen controls up to 27
// squares) takes a larger TSquareList instead.
using TShortSquareList = TSquareList<23>;
static_assert(sizeof(TShortSquareList) == 24, "23 squares and a count byte");
