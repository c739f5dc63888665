#pragma once
// The zugzwang-triangle pattern of SH_ZUGZWANGTRIANGLES: the White queen
// shuttles over up to four squares while a Black rook moves among three;
// the generic node moves the suggested queen moves to the front of its list
// while the board matches the reference position up to those squares and
// the Black pawns.

#include <cstdint>

struct TZugzwangTrianglePattern {
  std::uint8_t m_ucQueenSquares[4];
  std::uint8_t m_ucRookSquares[3];
  std::uint8_t m_ucReference[64];  // figure codes
};
