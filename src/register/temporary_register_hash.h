#pragma once
// TemporaryRegisterHash: the slot hash of a position in every register
// table: the sum over the squares of the square's byte times (index + 1)
// squared, wrapping in 32 bits. The slot is the hash masked with slot
// count - 1.

#include <cstdint>

#include "board/figure_codes.h"

constexpr std::uint32_t TemporaryRegisterHash(const TFigureCode* squares) {
  std::uint32_t hash = 0;
  for (std::uint32_t i = 0; i < 64; ++i) hash += static_cast<std::uint32_t>(squares[i]) * (i + 1) * (i + 1);
  return hash;
}
