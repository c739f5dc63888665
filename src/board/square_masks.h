#pragma once
// The squares of the board that hold a man of one colour, as a 64-bit set
// (bit s for square s), read eight squares at a time: walking the set visits
// the men in square order without testing the empty squares.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

inline std::uint64_t MenOfColour(const TChessboard* board, TFigureCode colour) {
  const int colourBit = colour == WHITE ? 6 : 7;
  std::uint64_t set = 0;
  for (int rank = 0; rank < 8; ++rank) {
    std::uint64_t word;
    std::memcpy(&word, board->m_ucSquares + static_cast<std::size_t>(8 * rank), sizeof word);
    set |= static_cast<std::uint64_t>(GatherBytesBit(word, colourBit)) << (8 * rank);
  }
  return set;
}

// Every square whose byte is not EMPTY.
inline std::uint64_t NonEmpty(const TChessboard* board) {
  std::uint64_t set = 0;
  for (int rank = 0; rank < 8; ++rank) {
    std::uint64_t word;
    std::memcpy(&word, board->m_ucSquares + static_cast<std::size_t>(8 * rank), sizeof word);
    // Bit 0 of each byte becomes the OR of its eight bits; the bits shifted
    // in from the next byte land higher up.
    word |= word >> 4;
    word |= word >> 2;
    word |= word >> 1;
    set |= static_cast<std::uint64_t>(GatherBytesBit(word, 0)) << (8 * rank);
  }
  return set;
}

}  // namespace square_masks

// Squares holding a White man (IsWhite).
inline std::uint64_t WhiteMenSquares(const TChessboard* board) { return square_masks::MenOfColour(board, WHITE); }

// Squares holding a man of either colour.
inline std::uint64_t OccupiedSquares(const TChessboard* board) { return square_masks::NonEmpty(board); }
