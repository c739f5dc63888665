#include "heuristics/sea_snake/king_step_choice.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/solve_control.h"
#include "predicates/king_route_search.h"
#include "predicates/king_routes.h"
#include "search/square_probe_map.h"

namespace sea_snake {

namespace {

constexpr std::int8_t kTempoTriangle = 2;  // a map value: the square lies on a tempo triangle
constexpr int kReachCap = 32;

// What the walk reads of the detection besides the pattern's squares.
struct TDetectionFacts {
  bool m_bParityFromSquare = false;  // the parity follows the pendulum piece's square
  const TSquareList<64>* m_pSquares = nullptr;
  bool m_bIgnoreMobileBlackPawns = false;
};

TDetectionFacts DetectionFactsOf(const TSeaSnakeData& d) {
  return {d.m_bParityFromSquare != 0, &d.m_DetectionSquares, d.m_bIgnoreMobileBlackPawns != 0};
}

void SetStep(std::uint8_t* step, int square) {
  if (step != nullptr) *step = static_cast<std::uint8_t>(square);
}

bool HasWhitePawnOn(const TChessboard* board, const std::uint8_t* squares, int count) {
  for (int i = 0; i < count; ++i)
    if (squares[i] < 64 && board->m_ucSquares[squares[i]] == WHITE_PAWN) return true;
  return false;
}

// A manual request or a stop aimed at this thread, confirmed under the lock.
bool IsHeldByRequestOrStop(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return false;
  const std::int16_t slot = board->m_pSearchContext->m_State->m_Thread.m_shSlotId;
  if (control->StateFor(slot) < TSolveState::Request) return false;
  return control->ConfirmedStateFor(slot) >= TSolveState::Request;
}

int RouteTo(TChessboard* board, int from, int to, const TAllowedSquares& map, std::uint8_t* route) {
  return FindKingRouteStoppable(board, FileOf(from), RankOf(from), FileOf(to), RankOf(to), map.m_ucSquares, route,
                                nullptr);
}

// The turn-back step: the first step of the shortest reach walk that ends
// on a triangle's square, unless the route's own next square reaches one as
// far away from it.
std::uint8_t TempoStep(const TChessboard* board, const TSquareProbeMap& map, int king, int approach,
                       const std::uint8_t* route, int routeLength) {
  const int cap = std::min(board->m_usPliesLeft / 2 + 1, kReachCap);
  const TVisitedSquares none{};
  for (int n = 1; n < cap; ++n) {
    std::uint8_t first = NO_SQUARE;
    const std::uint8_t end = ProbeSquareReachCached(board, n, king, &map, none, approach, &first);
    if (end == NO_SQUARE) continue;
    if (routeLength > 1 && first != route[1]) {
      TVisitedSquares fromKing{};
      fromKing.Add(static_cast<std::uint8_t>(king));
      const std::uint8_t other = ProbeSquareReachCached(board, n, route[1], &map, fromKing, approach);
      if (other != NO_SQUARE && KingDistance(other, end) > 1) return route[1];
    }
    return first;
  }
  return NO_SQUARE;
}

}  // namespace

std::uint8_t ChooseSeaSnakeKingStep(TChessboard* board, const TAllowedSquares* map, int square, bool* whitePawnOnRoute,
                                    std::uint8_t* step) {
  const TSeaSnakeData& d = PatternOf(board);
  const TDetectionFacts facts = DetectionFactsOf(d);
  const int approach = SquareOf(d.m_cApproachSquare), p1 = SquareOf(d.m_cPendulumSquare1);
  const int king = board->WhiteKingSquare();
  const int plies = board->m_usPliesLeft & 0xFF;
  if (!IsSquare(approach) || !IsSquare(p1) || !IsSquare(king)) return 0;
  // Step 1: the parity the king must arrive with.
  int parity = IsBlack(board->m_ucSquares[p1]) ? 1 : 0;
  if (facts.m_bParityFromSquare && IsSquare(square)) parity = KingDistance(p1, square) % 2 == 0 ? 1 : 0;
  // Step 2: on the approach square with the odd parity, the king steps to the
  // first pendulum square.
  if (parity == 1 && king == approach) {
    SetStep(step, p1);
    return 0;
  }
  // Step 3: by distance alone.
  const std::uint8_t byDistance = static_cast<std::uint8_t>((parity + KingDistance(king, approach) + plies) % 2);
  if (map == nullptr || map->m_pMap == nullptr) return byDistance;
  const TSquareProbeMap& probes = *map->m_pMap;
  // Step 4: the Black pawns that can still move on the squares, and a White
  // pawn standing on one.
  TShortSquareList pawns;
  pawns.Clear();
  const TSquareList<64>& squares = *facts.m_pSquares;
  CollectMobileBlackPawns(board, squares.m_ucCount, squares.m_ucSquares, map->m_ucSquares, &pawns);
  bool pawnOnRoute = HasWhitePawnOn(board, squares.m_ucSquares, squares.m_ucCount);
  // Step 5: the distance and first step, from the map or a route.
  int distance = probes.m_cRouteLength[king], next = probes.m_cRouteNext[king];
  std::uint8_t route[ROUTE_CAPACITY];
  if (distance < 0 || next < 0) {
    distance = RouteTo(board, king, approach, *map, route);
    if (distance < 1) {
      if (whitePawnOnRoute != nullptr) *whitePawnOnRoute = pawnOnRoute;
      return byDistance;
    }
    next = distance > 1 ? route[1] : -1;
    pawnOnRoute = pawnOnRoute || HasWhitePawnOn(board, route, distance);
  }
  if (whitePawnOnRoute != nullptr) *whitePawnOnRoute = pawnOnRoute;
  if (next < 0) return byDistance;
  // Step 6: in step, and no Black pawn can change the squares.
  if ((parity + distance - 1 + plies) % 2 == 0 && (pawns.m_ucCount == 0 || facts.m_bIgnoreMobileBlackPawns)) {
    SetStep(step, next);
    return 0;
  }
  // Step 7: the route itself, and whether it crosses a triangle.
  const int length = RouteTo(board, king, approach, *map, route);
  if (IsHeldByRequestOrStop(board)) return 0;
  bool sound = length > 0;
  for (int i = 1; sound && i < std::min(distance, length); ++i) sound = map->m_cOpen[route[i]] != kTempoTriangle;
  // Step 8: a movable Black pawn away from the route is fetched first.
  if (pawns.m_ucCount > 0) {
    bool nearRoute = false;
    for (int i = 0; i < length && !nearRoute; ++i)
      for (const std::uint8_t pawn : pawns) nearRoute = nearRoute || KingDistance(route[i], pawn) <= 1;
    if (!nearRoute) {
      std::uint8_t toPawn[ROUTE_CAPACITY];
      if (KingRoute(board, king, pawns.m_ucSquares[0], *map, toPawn) > 1) SetStep(step, toPawn[1]);
      return 1;
    }
  }
  // Step 9: the route crosses a triangle (or was lost): walk on.
  if (!sound) {
    SetStep(step, length > 1 ? route[1] : next);
    return 0;
  }
  // Step 10: out of step: lose a tempo on a triangle.
  SetStep(step, TempoStep(board, probes, king, approach, route, length));
  return 1;
}

}  // namespace sea_snake
