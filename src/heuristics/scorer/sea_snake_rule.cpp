/*
 * Adds up independent bonuses for one reply into a delta that is zero or negative, where lower
 * means tried earlier. A reply that gives check and also captures a bishop, for instance, gets -12
 * - 20 = -32.
 */
#include "heuristics/scorer/sea_snake_rule.h"

#include "board/square_attacks.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "search/square_probe_map.h"

using namespace scorer_inputs;

std::int16_t SeaSnakePrimaryDelta(TChessboard* node, TChessboard* child, int from, int to, std::uint8_t capturedKind) {
  const TSearchStatePlain& st = State(node);
  const int a = SeaSnakeSquareA(st), b = SeaSnakeSquareB(st), k = SeaSnakeKingSquare(st);
  std::int16_t delta = 0;
  if (child->m_cWhiteKingChecker != CHECKER_NONE) delta -= 12;
  const auto onPendulum = [&](int s) { return s >= 0 && (s == a || s == b); };
  const int wk = node->WhiteKingSquare();
  if (wk != k && a >= 0 && b >= 0 && onPendulum(from) && onPendulum(to)) delta -= 10;
  TSquareProbeCache* cache = SquareProbeCache(node);
  // A difference of 8 is one step straight down the board, as from e4 (28) to e3 (20).
  if (cache != nullptr && a >= 0 && b >= 0 && KingDistance(from, wk) <= 1 && from - to == 8 &&
      !IsSquareAttackedByBlack(node, FileOf(from), RankOf(from))) {
    const TChessboard saved = *child;
    const auto map =
        FindSquareProbeMapInCache(*cache, node, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
    *child = saved;
    // The man must leave a square with a positive map entry, and either get out of the White
    // king's reach or land on an entry of 0 or less.
    if (map != nullptr && map->m_cMap[from] > 0 && (KingDistance(to, wk) > 1 || map->m_cMap[to] <= 0)) delta -= 20;
  }
  if (capturedKind >= KIND_BISHOP) delta -= 20;
  return delta;
}
