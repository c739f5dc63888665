#pragma once
// The recursive king-route search over a map of allowed squares, and the
// small route helpers that the king-route analyses ask.
//
// Allowed-square map: 64 bytes, 0 not allowed, 1..127 allowed, 0xFF allowed
// unless a Black pawn guards the square. A route is an array of squares,
// start first; its length counts the squares, both ends included.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"
#include "predicates/shared_route_map.h"

inline constexpr std::uint8_t ROUTE_ALLOWED_UNLESS_PAWN_GUARD = 0xFF;
// Room for any route written from a depth of a few squares: a shortest king
// route never has more than 64 squares.
inline constexpr int ROUTE_CAPACITY = 72;

// True when the map lets a king stand on the square (a 0xFF square only when
// no Black pawn 0x82 guards it).
bool IsRouteSquareAllowed(const TChessboard* board, const std::uint8_t* allowed, int square);

// No length limit for FindKingRoute.
inline constexpr int NO_ROUTE_LIMIT = 255;

// A shortest king route from the start to the target by an exhaustive
// depth-first walk, written from route[depth] on (route[0 .. depth-1] count
// as passed); returns depth + the route's squares, or -1 when there is none,
// it would not be shorter than limit (NO_ROUTE_LIMIT or -1: no limit), or
// the solve is stopping. Among routes of one length the first in the step
// order wins. A 0xFF square opens once the route has passed every Black
// pawn that guards it. Outside a quicker-mate probe a route has no more
// king steps than plies left / 2 + 1; from 12 squares on, a route with a
// shortcut (two squares a step apart and others between) is given up. With
// a route map, a step from a square listed there must go to a square in its
// list. Bounds of the walk: the king steps left to the target, measured
// back from it with the pawn guards left aside, prune every branch that
// cannot beat the best route (without pawn guards they are exact, and only
// shortest routes are walked); a state (square, guarding pawns passed) is
// entered again only on a shorter route.
std::int8_t FindKingRoute(const TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                          const std::uint8_t* allowed, std::uint8_t* route, int depth, const TSharedRouteMap* routeMap,
                          int limit);

// Writes into out (cleared first) the squares next to route[0] that the map
// allows with a value from 1 to 127 and that lie next to route[2], in square
// order: the first steps a route could take instead of route[1] (itself
// among them when the map allows it so). 0xFF squares are left out.
void ListAlternativeRouteSteps(TShortSquareList* out, const std::uint8_t* route, const std::uint8_t* allowed);

// The king steps between two squares (king distance): no board is given, so
// the route runs over an open board and always exists (255, no route, never
// comes back). The route (steps + 1 squares) is written when route is given.
std::uint8_t MeasureBlackKingRouteToSquare(int from, int to, std::uint8_t* route);
