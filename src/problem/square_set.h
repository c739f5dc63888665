#pragma once
// Sets of squares as the options of special heuristics write them
// ("e4, d5").

#include <cstdint>
#include <string_view>

struct TSquareSet {
  std::uint8_t m_ucSquares[64];  // distinct, in insertion order
  std::uint8_t m_ucCount = 0;

  bool Contains(std::uint8_t square) const {
    for (int i = 0; i < m_ucCount; ++i)
      if (m_ucSquares[i] == square) return true;
    return false;
  }
};

// Squares separated by tabs, line feeds, carriage returns, spaces, 0xA0 or
// commas; a repeated square counts once; an empty text gives an empty set.
// Anything else, a separator at the very end included, throws TTextError
// "Error in ParseSetOfSquares: " + the whole text.
void ParseSetOfSquares(TSquareSet& set, std::string_view text);
