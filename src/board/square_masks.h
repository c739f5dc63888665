#pragma once
// The squares of the board that hold a man of one colour, or a man whose
// code holds every bit of a mask, as a 64-bit set (bit s for square s), read
// sixteen squares at a time with SSE2 where the target has it and eight at
// a time by a word trick elsewhere: walking the set visits the men in square
// order without testing the empty squares.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/chessboard.h"
#include "board/figure_codes.h"

namespace square_masks {

static_assert(std::endian::native == std::endian::little, "eight squares are read as one little-endian word");

// Bit i of the result is bit `colourBit` of byte i of the word.
inline std::uint8_t GatherBytesBit(std::uint64_t word, int colourBit) {
  const std::uint64_t lows = (word >> colourBit) & 0x0101010101010101ULL;
  // Each byte's bit lands in its own place of the top byte: no carries.
  return static_cast<std::uint8_t>((lows * 0x0102040810204080ULL) >> 56);
}

// The word-trick reads, kept for targets without SSE2 (and compared with the
// vector reads by the tests).
namespace by_words {

inline std::uint64_t ReadRank(const TChessboard* board, int rank) {
  std::uint64_t word;
  std::memcpy(&word, board->m_ucSquares + static_cast<std::size_t>(8 * rank), sizeof word);
  return word;
}

// Bit 0 of each byte becomes the OR of its eight bits; the bits shifted in
// from the next byte land higher up.
inline std::uint64_t FoldBytesToBit0(std::uint64_t word) {
  word |= word >> 4;
  word |= word >> 2;
  word |= word >> 1;
  return word;
}

inline std::uint64_t MenOfColour(const TChessboard* board, TFigureCode colour) {
  const int colourBit = colour == WHITE ? 6 : 7;
  std::uint64_t set = 0;
  for (int rank = 0; rank < 8; ++rank)
    set |= static_cast<std::uint64_t>(GatherBytesBit(ReadRank(board, rank), colourBit)) << (8 * rank);
  return set;
}

inline std::uint64_t NonEmpty(const TChessboard* board) {
  std::uint64_t set = 0;
  for (int rank = 0; rank < 8; ++rank)
    set |= static_cast<std::uint64_t>(GatherBytesBit(FoldBytesToBit0(ReadRank(board, rank)), 0)) << (8 * rank);
  return set;
}

// The squares whose bytes are zero in `differences(word)`.
template <typename Differences>
inline std::uint64_t ZeroBytes(const TChessboard* board, Differences differences) {
  std::uint64_t set = 0;
  for (int rank = 0; rank < 8; ++rank) {
    const std::uint64_t nonZero = GatherBytesBit(FoldBytesToBit0(differences(ReadRank(board, rank))), 0);
    set |= (~nonZero & 0xFFU) << (8 * rank);
  }
  return set;
}

inline std::uint64_t MenMatching(const TChessboard* board, TFigureCode mask) {
  const std::uint64_t masks = 0x0101010101010101ULL * mask;
  return ZeroBytes(board, [masks](std::uint64_t word) { return (word & masks) ^ masks; });
}

inline std::uint64_t MenOfCode(const TChessboard* board, TFigureCode code) {
  const std::uint64_t codes = 0x0101010101010101ULL * code;
  return ZeroBytes(board, [codes](std::uint64_t word) { return word ^ codes; });
}

}  // namespace by_words

#if defined(__SSE2__)

// Sixteen squares from `first` on, one byte each.
inline __m128i LoadSixteenSquares(const TChessboard* board, int first) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(board->m_ucSquares + static_cast<std::size_t>(first)));
}

// The squares whose bytes have their top bit set by `test` (a function of
// sixteen squares' bytes).
template <typename ByteTest>
inline std::uint64_t TestedSquares(const TChessboard* board, ByteTest test) {
  const auto bits = [&](int first) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(test(LoadSixteenSquares(board, first))));
  };
  const std::uint32_t low = bits(0) | bits(16) << 16;
  const std::uint32_t high = bits(32) | bits(48) << 16;
  return low | static_cast<std::uint64_t>(high) << 32;
}

inline __m128i Bytes(TFigureCode code) { return _mm_set1_epi8(static_cast<char>(code)); }

#endif

inline std::uint64_t MenOfColour(const TChessboard* board, TFigureCode colour) {
#if defined(__SSE2__)
  // Black is the top bit itself; White's bit is doubled into it.
  if (colour == WHITE) return TestedSquares(board, [](__m128i squares) { return _mm_add_epi8(squares, squares); });
  return TestedSquares(board, [](__m128i squares) { return squares; });
#else
  return by_words::MenOfColour(board, colour);
#endif
}

// Every square whose byte is not EMPTY.
inline std::uint64_t NonEmpty(const TChessboard* board) {
#if defined(__SSE2__)
  return ~TestedSquares(board, [](__m128i squares) { return _mm_cmpeq_epi8(squares, _mm_setzero_si128()); });
#else
  return by_words::NonEmpty(board);
#endif
}

// Every square whose code holds all bits of the mask ((code & mask) == mask),
// as the slider tests read BLACK_ROOK_OR_QUEEN and its kin.
inline std::uint64_t MenMatching(const TChessboard* board, TFigureCode mask) {
#if defined(__SSE2__)
  return TestedSquares(
      board, [masks = Bytes(mask)](__m128i squares) { return _mm_cmpeq_epi8(_mm_and_si128(squares, masks), masks); });
#else
  return by_words::MenMatching(board, mask);
#endif
}

// Every square holding exactly this code.
inline std::uint64_t MenOfCode(const TChessboard* board, TFigureCode code) {
#if defined(__SSE2__)
  return TestedSquares(board, [codes = Bytes(code)](__m128i squares) { return _mm_cmpeq_epi8(squares, codes); });
#else
  return by_words::MenOfCode(board, code);
#endif
}

}  // namespace square_masks

// Squares holding a White man (IsWhite).
inline std::uint64_t WhiteMenSquares(const TChessboard* board) { return square_masks::MenOfColour(board, WHITE); }

// Squares holding a man of either colour.
inline std::uint64_t OccupiedSquares(const TChessboard* board) { return square_masks::NonEmpty(board); }
