/*
 * Collects the White men that one man attacks or defends, branching on its kind. Kings and empty
 * squares take a plain neighbour scan with no pin mark. The other kinds pass each candidate square
 * through one filter, which keeps White men and marks those the covering man is pinned away from.
 * Eight entries suffice because no kind yields more than eight squares: eight jumps, eight
 * neighbours or a queen's eight rays.
 */
#include "predicates/white_men_covered.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "predicates/man_capture_tests.h"

namespace {

constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kLines[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr int kKnightSteps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};

}  // namespace

std::uint8_t ListWhiteMenCoveredFromSquare(const TChessboard* board, int square, std::uint8_t* out) {
  const TFigureCode man = board->m_ucSquares[square];
  const int f = FileOf(square), r = RankOf(square);
  std::uint8_t n = 0;
  const auto add = [&](int target) {
    if (!IsWhite(board->m_ucSquares[target])) return;
    const bool pinned = IsWhite(man) ? IsWhiteManPinnedOffLine(board, square, target)
                                     : IsBlack(man) && IsBlackManPinnedOffLine(board, square, target);
    // Squares end at 63, so the flag fits above them: a man on 28 covered by a pinned man is
    // written as 92.
    out[n++] = static_cast<std::uint8_t>(target + (pinned ? ATTACKER_PINNED : 0));
  };
  const auto addAt = [&](int tf, int tr) {
    if (OnBoard(tf, tr)) add(SquareAt(tf, tr));
  };
  const std::uint8_t kind = KindOf(man);
  if (man == EMPTY || kind == KIND_KING) {
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr)
        if ((df != 0 || dr != 0) && OnBoard(f + df, r + dr)) {
          const int target = SquareAt(f + df, r + dr);
          if (IsWhite(board->m_ucSquares[target])) out[n++] = static_cast<std::uint8_t>(target);
        }
    return n;
  }
  if (kind == KIND_PAWN) {
    const int dr = IsWhite(man) ? 1 : -1;
    addAt(f - 1, r + dr);
    addAt(f + 1, r + dr);
    return n;
  }
  if (kind == KIND_KNIGHT) {
    for (const auto& step : kKnightSteps) addAt(f + step[0], r + step[1]);
    return n;
  }
  const auto rays = [&](const int(&steps)[4][2]) {
    for (const auto& step : steps) {
      const int s = board_geometry::FirstManOnRay(board, f, r, step[0], step[1]);
      // A Black man met first is dropped by add and still ends the ray, so White men behind him
      // are not listed.
      if (s >= 0) add(s);
    }
  };
  if ((kind & KIND_BISHOP) != 0) rays(kDiagonals);
  if ((kind & KIND_ROOK) != 0) rays(kLines);
  return n;
}
