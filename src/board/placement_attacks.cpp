/*
 * Decides from a bare array of square codes whether one man attacks a square: king, pawn and
 * knight by file and rank difference alone, the other kinds by a direction test followed by a walk
 * over the squares between.
 */
#include "board/placement_attacks.h"

#include "board/figure_codes.h"

namespace {

constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

}  // namespace

bool ManAttacksSquare(const std::uint8_t* squares, int from, int target) {
  const std::uint8_t code = squares[from];
  const int df = FileOf(target) - FileOf(from), dr = RankOf(target) - RankOf(from);
  if (from == target || code == EMPTY) return false;
  switch (KindOf(code)) {
    case KIND_KING:
      return df >= -1 && df <= 1 && dr >= -1 && dr <= 1;
    case KIND_PAWN:
      return (df == 1 || df == -1) && dr == (IsWhite(code) ? 1 : -1);
    case KIND_KNIGHT:
      for (const auto& step : kKnightSteps)
        if (df == step[0] && dr == step[1]) return true;
      return false;
    default:
      break;
  }
  const bool rookLine = df == 0 || dr == 0, bishopLine = df == dr || df == -dr;
  if ((rookLine && (KindOf(code) & KIND_ROOK) == 0) || (!rookLine && !bishopLine) ||
      (bishopLine && !rookLine && (KindOf(code) & KIND_BISHOP) == 0))
    return false;
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  // What stands on the target never blocks: a rook on a1 attacks a8 when a2 to a7 are empty. The
  // loop relies on the line test above, since off a line its steps would miss the target.
  for (int x = FileOf(from) + sf, y = RankOf(from) + sr; x != FileOf(target) || y != RankOf(target); x += sf, y += sr)
    if (squares[SquareAt(x, y)] != EMPTY) return false;
  return true;
}
