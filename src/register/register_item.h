#pragma once
// The items of the registers: a position as its 64 square bytes
// (TChessboardRegisterItem) and, in the temporary register, the position
// with its two ply counts (TTemporaryRegisterItem, 68 bytes).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/figure_codes.h"

static_assert(std::endian::native == std::endian::little, "board order reads the squares as little-endian words");

#pragma pack(push, 1)
struct TChessboardRegisterItem {
  TFigureCode m_ucSquares[64];

  // Board order: the squares as eight little-endian 64-bit words, square 0 in
  // the low byte of the first; the first unequal pair of words decides,
  // compared as signed integers.
  bool operator<(const TChessboardRegisterItem& other) const {
    return CompareBoards(m_ucSquares, other.m_ucSquares) < 0;
  }
  bool operator==(const TChessboardRegisterItem& other) const {
    return std::memcmp(m_ucSquares, other.m_ucSquares, sizeof m_ucSquares) == 0;
  }

  // -1, 0 or 1 as a is ordered before, equal to or after b.
  static int CompareBoards(const TFigureCode* a, const TFigureCode* b) {
    for (int word = 0; word < 8; ++word) {
      std::int64_t wa;
      std::int64_t wb;
      std::memcpy(&wa, a + 8 * word, sizeof wa);
      std::memcpy(&wb, b + 8 * word, sizeof wb);
      if (wa != wb) return wa < wb ? -1 : 1;
    }
    return 0;
  }
};

struct TTemporaryRegisterItem {
  TChessboardRegisterItem m_Board;
  // Main table: fewest plies known to mate, 0 none known.
  // Doubtful sub-register: most plies up to which a mate is known not to be doubtful.
  std::uint16_t MovesMate;
  // Main table: most plies known to have no mate, 0 none known.
  // Doubtful sub-register: most plies up to which the position is doubtful.
  std::uint16_t MovesNoMate;

  // Both counts as one word, MovesMate in the low half.
  std::uint32_t ResultWord() const { return MovesMate | (static_cast<std::uint32_t>(MovesNoMate) << 16); }
  void SetResultWord(std::uint32_t word) {
    MovesMate = static_cast<std::uint16_t>(word);
    MovesNoMate = static_cast<std::uint16_t>(word >> 16);
  }
  bool HoldsBoard(const TFigureCode* squares) const {
    return std::memcmp(m_Board.m_ucSquares, squares, sizeof m_Board.m_ucSquares) == 0;
  }
};
#pragma pack(pop)

static_assert(sizeof(TChessboardRegisterItem) == 64);
static_assert(sizeof(TTemporaryRegisterItem) == 68, "the register's memory estimate counts 68-byte items");
static_assert(offsetof(TTemporaryRegisterItem, MovesMate) == 64);

// The result word of a new entry: plies as MovesMate (a mate) or as
// MovesNoMate (no mate).
constexpr std::uint32_t NewEntryResultWord(std::uint16_t plies, bool mate) {
  return mate ? plies : static_cast<std::uint32_t>(plies) << 16;
}
