/*
 * Both king walks go depth-first: each depth collects the neighbours of the current square, drops
 * those that are attacked or reachable sooner from the path, sorts the rest nearest to the target
 * first, and returns the first route that succeeds, which need not be the shortest. Path, attack
 * cache and memo are shared by all depths, and on entry path[depth - 1] must be the current
 * square. The knight search recurses over jumps while the pawn advances, and the diagonal search
 * spreads layer by layer over a reach map.
 */
#include "predicates/king_route_searches.h"

#include <algorithm>
#include <initializer_list>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/neighbour_walk.h"
#include "board/solve_control.h"
#include "board/square_attacks.h"
#include "predicates/special_heuristic_services.h"

namespace {

constexpr std::int8_t UNKNOWN = -1;
constexpr std::int8_t BEING_SEARCHED = -2;

bool IsStopped(const TChessboard* board) { return PollSolveControl(board) == TControlVerdict::Stop; }

bool IsOnPath(const std::uint8_t* path, int count, int square) {
  for (int i = 0; i < count; ++i)
    if (path[i] == square) return true;
  return false;
}

// The sum of both distances is at most 14, below 16, so king distance decides and the sum only
// breaks ties: 2 files and 1 rank away gives 32 + 3 = 35, 2 and 2 gives 36. Corner to corner gives
// 112 + 14 = 126.
int DistanceKey(int square, int reference) {
  const int df = board_geometry::Abs(FileOf(square) - FileOf(reference));
  const int dr = board_geometry::Abs(RankOf(square) - RankOf(reference));
  return 16 * std::max(df, dr) + df + dr;
}

// The White route's candidates: neighbours without White men, not attacked
// (cache), not on the path, not reachable from the path in two steps.
void WhiteRouteCandidates(TChessboard* board, int depth, const std::uint8_t* path, int current,
                          std::int8_t* attackCache, TShortSquareList* out) {
  out->Clear();
  const int whiteKing = board->WhiteKingSquare();
  ForEachNeighbourByFile(FileOf(current), RankOf(current), [&](int f, int r) {
    const int s = SquareAt(f, r);
    if (IsWhite(board->m_ucSquares[s])) return false;
    if (attackCache[s] == UNKNOWN)
      attackCache[s] = IsSquareAttackedByBlackOrKingVacating(board, f, r, whiteKing) ? 1 : 0;
    if (attackCache[s] != 0 || IsOnPath(path, depth, s)) return false;
    if (!CanReachSquareWithinTwoKingSteps(board, path, depth - 1, s)) out->Add(static_cast<std::uint8_t>(s));
    return false;
  });
}

// With memo hits taken, a 1 left by an earlier call answers at once and the path ends at
// path[depth], without the target. Without them the square is walked again, so a found path is
// complete.
template <bool UseMemoHits>
bool WhiteRoute(TChessboard* board, int depth, std::uint8_t* path, int current, int target, std::int8_t* attackCache,
                std::int8_t* memo) {
  // The target goes to path[depth + 1], so depth may be at most 62. A stop returns false like a
  // dead end and the callers above then write 0, so the memo must not be reused after a stop.
  if (IsStopped(board) || depth + 1 >= ROUTE_PATH_CAPACITY) return false;
  TShortSquareList candidates;
  WhiteRouteCandidates(board, depth, path, current, attackCache, &candidates);
  SortSquaresByDistance(&candidates, target);
  for (const std::uint8_t m : candidates) {
    path[depth] = m;
    if (KingDistance(m, target) < 2) {
      path[depth + 1] = static_cast<std::uint8_t>(target);
      return true;
    }
    if constexpr (UseMemoHits)
      if (memo[m] == 1) return true;
    // A failed square stays closed whatever path leads to it later, so no square is searched in
    // vain twice on one memo.
    if (memo[m] == 0) continue;
    if (WhiteRoute<UseMemoHits>(board, depth + 1, path, m, target, attackCache, memo)) {
      memo[m] = 1;
      return true;
    }
    memo[m] = 0;
  }
  return false;
}

// White attacks the square (cached), the Black king in place.
bool IsBlackRouteSquareAttacked(const TChessboard* board, int square, std::int8_t* attackCache) {
  if (attackCache[square] == UNKNOWN)
    attackCache[square] = IsSquareAttackedByWhite(board, FileOf(square), RankOf(square)) ? 1 : 0;
  return attackCache[square] != 0;
}

}  // namespace

void SortSquaresByDistance(TShortSquareList* list, int reference) {
  TShortSquareList sorted;
  sorted.Clear();
  constexpr int MAX_KEY = 126;
  for (int key = 0; key <= MAX_KEY; ++key) {
    // Equal squares have equal keys, so a repeat can only stand among the entries added from here
    // on.
    const std::uint8_t firstOfKey = sorted.m_ucCount;
    for (const std::uint8_t s : *list) {
      if (DistanceKey(s, reference) != key) continue;
      bool repeated = false;
      for (int i = firstOfKey; i < sorted.m_ucCount; ++i) repeated = repeated || sorted.m_ucSquares[i] == s;
      if (!repeated) sorted.m_ucSquares[sorted.m_ucCount++] = s;
    }
  }
  for (int i = 0; i < sorted.m_ucCount; ++i) list->m_ucSquares[i] = sorted.m_ucSquares[i];
}

bool SearchWhiteKingRoute(TChessboard* board, int depth, std::uint8_t* path, int current, int target,
                          std::int8_t* attackCache, std::int8_t* memo) {
  return WhiteRoute<false>(board, depth, path, current, target, attackCache, memo);
}

std::uint8_t SearchWhiteKingRouteWithMemo(TChessboard* board, int depth, std::uint8_t* path, int current, int target,
                                          std::int8_t* attackCache, std::int8_t* memo) {
  return WhiteRoute<true>(board, depth, path, current, target, attackCache, memo) ? 1 : 0;
}

std::uint8_t SearchBlackKingRoute(TChessboard* board, int depth, std::uint8_t* path, int current, int target,
                                  std::int8_t* attackCache, std::int8_t* memo) {
  if (IsStopped(board) || depth + 1 >= ROUTE_PATH_CAPACITY) return NO_ROUTE;
  const int blackKing = board->BlackKingSquare();
  TShortSquareList candidates;
  candidates.Clear();
  ForEachNeighbourByFile(FileOf(current), RankOf(current), [&](int f, int r) {
    const int s = SquareAt(f, r);
    if (IsBlack(board->m_ucSquares[s])) return false;
    if (attackCache[s] == UNKNOWN) {
      // With the king left standing, a square behind him on a White rook's line would look free.
      // He must be back before the next test reads the board.
      const TFigureCode king = board->m_ucSquares[blackKing];
      board->m_ucSquares[blackKing] = EMPTY;
      attackCache[s] = IsSquareAttackedByWhiteScanning(board, f, r) ? 1 : 0;
      board->m_ucSquares[blackKing] = king;
    }
    if (attackCache[s] != 0 || IsOnPath(path, depth, s)) return false;
    bool reachable = false;
    // At depth 2 a candidate next to path[0] would cost two steps where one is enough, so it is
    // dropped.
    for (int i = 0; i <= depth - 2 && !reachable; ++i) reachable = KingDistance(path[i], s) == 1;
    // The loop ends at depth - 3 because two steps from path[depth - 2] over the current square
    // are no detour. At depth 3 the candidate is the third step from path[0], so a usable common
    // neighbour, which makes it two, rules it out.
    for (int i = 0; i <= depth - 3 && !reachable; ++i) {
      if (KingDistance(path[i], s) != 2) continue;
      TShortSquareList common;
      GetCommonNeighbourSquares(path[i], s, &common);
      for (const std::uint8_t c : common)
        if (!IsBlack(board->m_ucSquares[c]) && !IsBlackRouteSquareAttacked(board, c, attackCache)) reachable = true;
    }
    if (!reachable) candidates.Add(static_cast<std::uint8_t>(s));
    return false;
  });
  SortSquaresByDistance(&candidates, target);
  if (candidates.m_ucCount == 0) return NO_ROUTE;
  for (const std::uint8_t m : candidates) {
    path[depth] = m;
    if (KingDistance(m, target) < 2) {
      path[depth + 1] = static_cast<std::uint8_t>(target);
      return 1;
    }
    // One step to m plus the count stored for it; the path is not written beyond m in this case.
    if (memo[m] > 0) return static_cast<std::uint8_t>(memo[m] + 1);
    if (memo[m] == 0) continue;
    const std::uint8_t steps = SearchBlackKingRoute(board, depth + 1, path, m, target, attackCache, memo);
    if (steps != NO_ROUTE) {
      // If the next square after m touches the target, the inner call returns 1, m stores 1 and
      // this call returns 2.
      memo[m] = static_cast<std::int8_t>(steps);
      return static_cast<std::uint8_t>(steps + 1);
    }
    memo[m] = 0;
  }
  return NO_ROUTE;
}

std::uint8_t GetBlackKingRouteLength(TChessboard* board, int from, int target, std::uint8_t* pathOut) {
  std::uint8_t path[ROUTE_PATH_CAPACITY];
  std::int8_t cache[64], memo[64];
  // A fresh memo holds no positive count, so the walk cannot end on a memo hit and every path
  // entry copied below has been written.
  std::fill(cache, cache + 64, UNKNOWN);
  std::fill(memo, memo + 64, UNKNOWN);
  path[0] = static_cast<std::uint8_t>(from);
  const std::uint8_t steps = SearchBlackKingRoute(board, 1, path, from, target, cache, memo);
  if (steps == NO_ROUTE) return NO_ROUTE;
  if (pathOut != nullptr)
    for (int i = 0; i <= steps && i < ROUTE_PATH_CAPACITY; ++i) pathOut[i] = path[i];
  return steps;
}

bool CanBlackKnightStopPawnFrom(TChessboard* board, int knightSquare, int pawnFile, int pawnRank, int previous) {
  const int nf = FileOf(knightSquare), nr = RankOf(knightSquare);
  const int pawn = SquareAt(pawnFile, std::min(pawnRank, 7));
  for (const TStep& step : KNIGHT_STEPS) {
    const int f = nf + step.df, r = nr + step.dr;
    if (!OnBoard(f, r)) continue;
    const int j = SquareAt(f, r);
    if (IsBlack(board->m_ucSquares[j]) || j == previous) continue;
    // Jumps that increase the king distance to the pawn's square are not followed, which keeps the
    // recursion narrow.
    if (KingDistance(j, pawn) > KingDistance(knightSquare, pawn)) continue;
    // An attacked landing square is accepted only if Black guards it with knightSquare vacated, so
    // the knight does not count as its own guard.
    if (IsSquareAttackedByWhite(board, f, r) && !IsSquareAttackedByBlackOrKingVacating(board, f, r, knightSquare))
      continue;
    const int w = board_geometry::Abs(pawnFile - f);
    const int a = r;
    bool stops = false;
    if (w == 0) {
      stops = a >= pawnRank;
    } else if (w == 2) {
      // Two files away the knight covers ranks a - 1 and a + 1 of the pawn's file; against a pawn
      // on rank 6, a == 6 covers rank 7, the last square ahead.
      stops = pawnRank == 6 ? a == 6 : a >= pawnRank;
    } else if (w == 1) {
      // One file away the knight covers ranks a - 2 and a + 2: with the pawn on rank 4, a == 3 or
      // 7 covers rank 5 and a == 4 covers rank 6. Rank pawnRank + 1 is refused in each case
      // because the pawn attacks that square.
      switch (pawnRank) {
        case 4:
          stops = a == 3 || a == 4 || a == 7;
          break;
        case 5:
          stops = a == 4 || a == 5;
          break;
        case 6:
          stops = a == 5;
          break;
        default:
          stops = a >= pawnRank - 1 && a != pawnRank + 1;
          break;
      }
    }
    if (stops) return true;
    // The recursion is bounded by pawnRank reaching exactly 7, so the first call must not pass a
    // higher rank.
    if (pawnRank != 7 && CanBlackKnightStopPawnFrom(board, j, pawnFile, pawnRank + 1, knightSquare)) return true;
  }
  return false;
}

// Squares in the starting frontier need their number in the map beforehand, since each new square
// gets its origin's number plus one. A square is numbered once and so queued at most once, which
// ends the loop and fits the list of 64. The frontier is empty on return.
void ExpandDiagonalReachFrontier(TChessboard* board, std::int8_t* reachMap, TReachFrontier* frontier, int manSquare) {
  const int whiteKing = board->WhiteKingSquare();
  while (frontier->m_ucCount != 0) {
    TReachFrontier next;
    next.Clear();
    for (const std::uint8_t c : *frontier) {
      for (const int df : {-1, 1})
        for (const int dr : {-1, 1}) {
          for (int f = FileOf(c) + df, r = RankOf(c) + dr; OnBoard(f, r); f += df, r += dr) {
            const int l = SquareAt(f, r);
            const TFigureCode code = board->m_ucSquares[l];
            // The man's own square counts as vacated and is queued, but the ray still ends there;
            // the next layer goes on from it.
            if (IsBlack(code) && l != manSquare) break;
            if (reachMap[l] == -1) {
              reachMap[l] = static_cast<std::int8_t>(reachMap[c] + 1);
              bool enters = l == manSquare;
              // A square where White wins the man, or one next to the White king without another
              // Black guard, keeps its number but is not expanded.
              if (!enters && !CanWhiteWinMovedBlackMan(board, f, r, manSquare, l))
                enters =
                    KingDistance(l, whiteKing) != 1 || IsSquareAttackedByBlackOrKingVacating(board, f, r, manSquare);
              if (enters) next.Add(static_cast<std::uint8_t>(l));
            }
            // A White man is numbered as a capture and ends the ray, while the White king is
            // looked through, so squares behind him get the same number.
            if (code != EMPTY && code != WHITE_KING) break;
          }
        }
    }
    *frontier = next;
  }
}
