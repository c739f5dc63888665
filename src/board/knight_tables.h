#pragma once
// Knight jump tables shared by the attack tests, the attacker lists and the
// move generators.
//
// Every square belongs to one of 25 classes of squares whose on-board knight
// jumps are the same. A class row lists those jumps as square offsets in
// ascending order, padded to eight entries by repeating its last jump, so a
// "does any jump square hold a knight" test reads eight squares with no count
// and no bounds check. Code that must name each knight once walks only the
// first KnightMoveCountByClass entries.

#include <array>
#include <cstdint>

#include "board/board_geometry.h"
#include "board/figure_codes.h"

inline constexpr int KNIGHT_CLASS_COUNT = 25;

// clang-format off
inline constexpr std::array<std::uint8_t, 64> KnightMoveClassBySquare = {
    19, 20,  8,  8,  8,  8, 23, 24,   // rank 1
    17, 18,  4,  4,  4,  4, 21, 22,   // rank 2
     5,  3,  0,  0,  0,  0,  2,  7,   // rank 3
     5,  3,  0,  0,  0,  0,  2,  7,   // rank 4
     5,  3,  0,  0,  0,  0,  2,  7,   // rank 5
     5,  3,  0,  0,  0,  0,  2,  7,   // rank 6
    11, 12,  1,  1,  1,  1, 15, 16,   // rank 7
     9, 10,  6,  6,  6,  6, 13, 14,   // rank 8
};
// clang-format on

namespace detail {
struct TKnightRows {
  std::array<std::uint8_t, KNIGHT_CLASS_COUNT> counts{};
  std::array<std::array<std::int8_t, 8>, KNIGHT_CLASS_COUNT> offsets{};
};

constexpr TKnightRows MakeKnightRows() {
  constexpr std::int8_t kOffsets[8] = {-17, -15, -10, -6, 6, 10, 15, 17};
  constexpr int kFileStep[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
  constexpr int kRankStep[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
  TKnightRows rows{};
  for (const int square : board_geometry::kAllSquares) {
    const int cls = KnightMoveClassBySquare[square];
    int n = 0;
    for (int i = 0; i < 8; ++i)
      if (OnBoard(FileOf(square) + kFileStep[i], RankOf(square) + kRankStep[i])) rows.offsets[cls][n++] = kOffsets[i];
    for (int i = n; i < 8; ++i) rows.offsets[cls][i] = rows.offsets[cls][n - 1];
    rows.counts[cls] = static_cast<std::uint8_t>(n);
  }
  return rows;
}
inline constexpr TKnightRows KnightRows = MakeKnightRows();
}  // namespace detail

inline constexpr std::array<std::uint8_t, KNIGHT_CLASS_COUNT> KnightMoveCountByClass = detail::KnightRows.counts;
inline constexpr std::array<std::array<std::int8_t, 8>, KNIGHT_CLASS_COUNT> KnightMoveOffsetsByClass =
    detail::KnightRows.offsets;

static_assert(KnightMoveCountByClass[0] == 8 && KnightMoveCountByClass[19] == 2);
static_assert(KnightMoveOffsetsByClass[19][0] == 10 && KnightMoveOffsetsByClass[19][7] == 17);

// True when a knight on one square attacks the other (no board needed).
constexpr bool IsKnightJump(int from, int to) {
  const int df = FileOf(from) - FileOf(to);
  const int dr = RankOf(from) - RankOf(to);
  return df * df + dr * dr == 5;
}

// A square a knight on `from` jumps to, and from which it would attack
// `target`, passes test(square).
template <class TTest>
constexpr bool SomeKnightJumpAttacking(int from, int target, TTest test) {
  const int cls = KnightMoveClassBySquare[from];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    const int s = from + KnightMoveOffsetsByClass[cls][i];
    if (IsKnightJump(s, target) && test(s)) return true;
  }
  return false;
}
