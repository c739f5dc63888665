#pragma once
// TemporaryRegisterHash: the slot hash of a position in every register
// table: the sum over the squares of the square's byte times (index + 1)
// squared, wrapping in 32 bits. The slot is the hash masked with slot
// count - 1.

#include <array>
#include <cstdint>
#include <type_traits>

#include "board/board_geometry.h"
#include "board/figure_codes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace temporary_register_hash {

// (index + 1) squared, at most 4225: the weights fit 16 signed bits, so that
// a 16-bit multiply-add can weigh eight squares at once.
struct alignas(16) TSquareWeights {
  std::int16_t m_sWeight[64];
};
constexpr TSquareWeights MakeSquareWeights() {
  TSquareWeights weights{};
  for (const int i : board_geometry::kAllSquares) weights.m_sWeight[i] = static_cast<std::int16_t>((i + 1) * (i + 1));
  return weights;
}
inline constexpr TSquareWeights SQUARE_WEIGHTS = MakeSquareWeights();

constexpr std::uint32_t PlainHash(const TFigureCode* squares) {
  std::uint32_t hash = 0;
  for (std::uint32_t i = 0; i < 64; ++i) hash += static_cast<std::uint32_t>(squares[i]) * (i + 1) * (i + 1);
  return hash;
}

#if defined(__SSE2__)
// Every product and pair sum stays below 2^31 and the whole sum below 2^32,
// so the sums never wrap and equal the plain loop's.
inline std::uint32_t VectorHash(const TFigureCode* squares) {
  const __m128i zero = _mm_setzero_si128();
  const auto* weights = reinterpret_cast<const __m128i*>(SQUARE_WEIGHTS.m_sWeight);
  __m128i sum = zero;
  for (int chunk = 0; chunk < 4; ++chunk) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * chunk));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), _mm_load_si128(weights + 2 * chunk)));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), _mm_load_si128(weights + 2 * chunk + 1)));
  }
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
}
#endif

}  // namespace temporary_register_hash

constexpr std::uint32_t TemporaryRegisterHash(const TFigureCode* squares) {
#if defined(__SSE2__)
  if (!std::is_constant_evaluated()) return temporary_register_hash::VectorHash(squares);
#endif
  return temporary_register_hash::PlainHash(squares);
}
