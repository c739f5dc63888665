#pragma once
// Small recursive searches over king steps, knight jumps and bishop moves
// that the candidate filter uses to judge endgame patterns. They read the
// board and caller-owned scratch arrays; a square emptied for one test is
// restored at once.
//
// Route path: 64 squares; entry 0 the start, entry d the square chosen at
// depth d, the target written after the last chosen square. Attack cache:
// 64 signed bytes, -1 not yet computed, else the cached answer (non-zero:
// attacked or forbidden; callers may preset 1). Route memo: 64 signed bytes,
// -1 not yet searched; White searches 1 found, 0 none; the Black search 0
// none, positive the steps found from there. The searches start at depth 1
// with path[0] the start square, and give up (false, 255) when the solve is
// stopped for this thread.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

inline constexpr std::uint8_t NO_ROUTE = 255;
inline constexpr int ROUTE_PATH_CAPACITY = 64;

using TReachFrontier = TSquareList<64>;

// The White king walks from `current` to a square next to `target` over
// squares without White men that Black does not attack (the White king
// lifted), never stepping next to an earlier square of its path nor two
// steps from one over a common neighbour it could use. At least one step,
// even from next to the target.
bool SearchWhiteKingRoute(TChessboard* board, int depth, std::uint8_t* path, int current, int target,
                          std::int8_t* attackCache, std::int8_t* memo);

// The same; a memo entry of 1 answers found at once. 1 or 0.
std::uint8_t SearchWhiteKingRouteWithMemo(TChessboard* board, int depth, std::uint8_t* path, int current, int target,
                                          std::int8_t* attackCache, std::int8_t* memo);

// The Black king's twin (squares White does not attack, the Black king
// lifted): the steps needed to stand next to the target, at least 1; 255
// when none.
std::uint8_t SearchBlackKingRoute(TChessboard* board, int depth, std::uint8_t* path, int current, int target,
                                  std::int8_t* attackCache, std::int8_t* memo);

// SearchBlackKingRoute from `from` with fresh caches; with pathOut given,
// copies steps + 1 squares of the path (without the target). 255 none.
std::uint8_t GetBlackKingRouteLength(TChessboard* board, int from, int target, std::uint8_t* pathOut);

// Orders the squares of the list by 16 * max(df, dr) + df + dr to the
// reference square (df, dr its file and rank distances); equal keys keep
// their order, a square repeated within one key is written once.
void SortSquaresByDistance(TShortSquareList* list, int reference);

// The Black knight on knightSquare can stop the White pawn of file
// pawnFile, judged against rank pawnRank (one higher per jump), never
// jumping back to `previous`.
bool CanBlackKnightStopPawnFrom(TChessboard* board, int knightSquare, int pawnFile, int pawnRank, int previous);

// One breadth-first expansion, repeated until nothing is added, of the
// diagonal moves of the Black man on manSquare over the reach map (-1
// unvisited, else moves from the nearest start square), from the frontier.
void ExpandDiagonalReachFrontier(TChessboard* board, std::int8_t* reachMap, TReachFrontier* frontier, int manSquare);
