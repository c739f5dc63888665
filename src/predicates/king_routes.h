#pragma once
// King routes of the heuristic analyses: the White king's approach step with
// its more permissive fallback, the stoppable top level of the route search,
// and two small routines of the same analyses.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"
#include "predicates/shared_route_map.h"

// The White king's first step toward the Black king: FindWhiteKingPathStep,
// else a route over squares Black could reach only by abandoning the guard of
// a White pawn's promotion square. 255 when none.
std::uint8_t ChooseWhiteKingApproachStep(TChessboard* board);

// A shortest king route from start to target over the allowed map (route
// needs ROUTE_CAPACITY bytes), honouring the problem's stop and pause
// requests; prefers a first step after which Black has no checking move.
// Returns the route length (1 when start and target coincide) or -1 when
// there is no route or the solve was stopped. The board is restored before
// returning (the White king may be put on an empty start square meanwhile).
std::int8_t FindKingRouteStoppable(TChessboard* board, int startFile, int startRank, int targetFile, int targetRank,
                                   const std::uint8_t* allowed, std::uint8_t* route, const TSharedRouteMap* routeMap);

// For each of the count squares whose mask byte is set and that holds a
// Black pawn 0x82, and each such pawn next to it: adds the pawn's square to
// out (not cleared first) when its way down the file reaches an empty square
// or the White king, over Black pawns only. True when out is not empty.
bool CollectMobileBlackPawns(const TChessboard* board, int count, const std::uint8_t* squares, const std::uint8_t* mask,
                             TShortSquareList* out);

// The first listed square at the smallest king distance from the square. The
// list must not be empty.
std::uint8_t FindNearestListedSquare(const TSquareList<64>& list, int square);
