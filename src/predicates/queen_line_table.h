#pragma once
// For every pair of a queen square and a Black king square, the squares a
// queen could move to that lie on a line with the king, direction by
// direction. The lists ignore the men on the board: a reader walks a
// direction's squares in order and stops using that direction at the first
// occupied square; +64 on an entry marks the first square of a direction.
// Computed at compile time; read by every thread without a lock.

#include <array>
#include <cstdint>

// Index entry of a pair at king distance 1 or less.
inline constexpr std::uint16_t QUEEN_LINE_NONE = 0xFFFF;
// Set on an index entry when queen and king share a file, rank or diagonal.
inline constexpr std::uint16_t QUEEN_LINE_SHARED = 0x8000;
inline constexpr std::uint16_t QUEEN_LINE_OFFSET_MASK = 0x7FFF;
// Marks the first square of a direction in a record.
inline constexpr std::uint8_t QUEEN_LINE_FIRST_OF_DIRECTION = 64;
inline constexpr int QUEEN_LINE_MAX_ENTRIES = 12;
inline constexpr int QUEEN_LINE_SQUARES_SIZE = 25924;

// Indexed by king square * 64 + queen square: QUEEN_LINE_NONE, or the offset
// of the pair's record in g_QueenLineSquares, with QUEEN_LINE_SHARED when the
// two squares share a line.
extern const std::array<std::uint16_t, 4096> g_QueenLineIndex;
// Records in order of queen square, then king square: a count byte (0..12)
// followed by that many entries (square, +64 for the first of a direction).
extern const std::array<std::uint8_t, QUEEN_LINE_SQUARES_SIZE> g_QueenLineSquares;

// Kept as the start-up hook the program calls; the tables are built at
// compile time, so it does nothing.
inline void BuildQueenLineTable() {}
