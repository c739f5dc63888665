#include "predicates/king_route_search.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"

namespace {

// Whether a step from square a to square b is allowed by the route map.
bool RouteMapAllowsStep(const TSharedRouteMap* routeMap, int from, int to) {
  if (routeMap == nullptr) return true;
  TShortSquareList steps;
  if (!routeMap->Lookup(from, &steps)) return true;
  return steps.Contains(static_cast<std::uint8_t>(to));
}

// The eight king steps from a square toward a target, nearest-to-target
// directions first (file offsets outer when the files differ).
int OrderedKingSteps(int from, int to, int* steps) {
  using board_geometry::Sign;
  const int dx = FileOf(to) != FileOf(from) ? Sign(FileOf(to) - FileOf(from)) : 1;
  const int dy = RankOf(to) != RankOf(from) ? Sign(RankOf(to) - RankOf(from)) : 1;
  const int outer[3] = {dx, 0, -dx};
  const int inner[3] = {dy, 0, -dy};
  int n = 0;
  for (const int a : outer)
    for (const int b : inner) {
      if (a == 0 && b == 0) continue;
      const int f = FileOf(from) + a;
      const int r = RankOf(from) + b;
      if (OnBoard(f, r)) steps[n++] = SquareAt(f, r);
    }
  return n;
}

}  // namespace

bool IsRouteSquareAllowed(const TChessboard* board, const std::uint8_t* allowed, int square) {
  const std::uint8_t value = allowed[square];
  if (value == 0) return false;
  if (value != ROUTE_ALLOWED_UNLESS_PAWN_GUARD) return true;
  const int f = FileOf(square);
  const int r = RankOf(square);
  if (r == 7) return true;
  if (f > 0 && board->m_ucSquares[SquareAt(f - 1, r + 1)] == BLACK_PAWN) return false;
  if (f < 7 && board->m_ucSquares[SquareAt(f + 1, r + 1)] == BLACK_PAWN) return false;
  return true;
}

// TODO(special-heuristic choice)
std::int8_t FindKingRoute(const TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                          const std::uint8_t* allowed, std::uint8_t* route, int depth, const TSharedRouteMap* routeMap,
                          int limit) {
  const int start = SquareAt(fromFile, fromRank);
  const int target = SquareAt(toFile, toRank);
  if (start == target) {
    if (depth + 1 >= limit) return -1;
    route[depth] = static_cast<std::uint8_t>(start);
    return static_cast<std::int8_t>(depth + 1);
  }
  if (!IsRouteSquareAllowed(board, allowed, target)) return -1;

  // Breadth-first from the start: the first time the target is met the
  // route is a shortest one.
  int previous[64];
  for (int& p : previous) p = -1;
  int queue[64];
  int head = 0;
  int tail = 0;
  queue[tail++] = start;
  previous[start] = start;
  while (head < tail && previous[target] < 0) {
    const int square = queue[head++];
    int steps[8];
    const int n = OrderedKingSteps(square, target, steps);
    for (int i = 0; i < n; ++i) {
      const int next = steps[i];
      if (previous[next] >= 0) continue;
      if (!IsRouteSquareAllowed(board, allowed, next)) continue;
      if (!RouteMapAllowsStep(routeMap, square, next)) continue;
      previous[next] = square;
      queue[tail++] = next;
      if (next == target) break;
    }
  }
  if (previous[target] < 0) return -1;

  int length = 1;
  for (int s = target; s != start; s = previous[s]) ++length;
  if (depth + length >= limit || depth + length > ROUTE_CAPACITY) return -1;
  int index = depth + length - 1;
  for (int s = target; s != start; s = previous[s]) route[index--] = static_cast<std::uint8_t>(s);
  route[depth] = static_cast<std::uint8_t>(start);
  return static_cast<std::int8_t>(depth + length);
}

// TODO(special-heuristic choice)
void ListAlternativeRouteSteps(TShortSquareList* out, const std::uint8_t* route, const std::uint8_t* allowed) {
  out->Clear();
  for (int s = 0; s < 64; ++s) {
    if (KingDistance(s, route[0]) != 1 || KingDistance(s, route[2]) != 1) continue;
    if (allowed[s] >= 1 && allowed[s] <= 127) out->Add(static_cast<std::uint8_t>(s));
  }
}

std::uint8_t MeasureBlackKingRouteToSquare(int from, int to, std::uint8_t* route) {
  using board_geometry::Sign;
  const int steps = KingDistance(from, to);
  if (route != nullptr) {
    int f = FileOf(from);
    int r = RankOf(from);
    route[0] = static_cast<std::uint8_t>(from);
    for (int i = 1; i <= steps; ++i) {
      f += Sign(FileOf(to) - f);
      r += Sign(RankOf(to) - r);
      route[i] = static_cast<std::uint8_t>(SquareAt(f, r));
    }
  }
  return static_cast<std::uint8_t>(steps);
}
