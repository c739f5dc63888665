#include "search/square_probe_map.h"

#include <cstring>
#include <initializer_list>
#include <mutex>

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/ticks.h"
#include "predicates/king_route_search.h"
#include "predicates/king_routes.h"
#include "search/candidate_services.h"
#include "search/heuristic_choice_services.h"

TCriticalSection g_SquareProbeCacheLock{4000};

namespace {

constexpr int kTrackedA = 0, kTrackedB = 1, kTrackedC = 2, kTrackedResult = 3, kTrackedCode = 4;
constexpr std::uint16_t kRebuildBelowPlies = 9;
constexpr int kDeepeningCap = 32;
constexpr int kSlowDepth = 16;
constexpr std::uint64_t kSlowDepthMs = 500;

bool KnowsKingSquare(const TSquareProbeMap& entry, int king) {
  for (int i = 0; i < entry.m_ucKingSquareCount; ++i)
    if (entry.m_ucKingSquares[i] == king) return true;
  return false;
}

constexpr int kPathCapacity = 64;

std::int8_t& ValueAt(std::int8_t* values, int file, int rank) { return values[SquareAt(file, rank)]; }

// The route map of the entry in the form the route search reads: a
// resolved square's candidates are the steps a route may take from it.
void FillRouteMap(const TResolvedProbeSquares& resolved, TSharedRouteMap* out) {
  for (const auto& [square, candidates] : resolved) out->m_Steps[static_cast<std::int8_t>(square)] = candidates;
}

// The square values as the route search reads them: open, pawn-guarded
// only (open unless a Black pawn guards it), closed.
void FillAllowedSquares(const std::int8_t* values, std::uint8_t* allowed) {
  for (const int s : board_geometry::kAllSquares)
    allowed[s] = values[s] >= 1 ? 1 : values[s] == -1 ? ROUTE_ALLOWED_UNLESS_PAWN_GUARD : 0;
}

// The first square of value 1 or more among the candidates (-1 for none).
int FirstOpen(const std::int8_t* values, std::initializer_list<int> candidates) {
  for (const int c : candidates)
    if (c >= 0 && values[c] >= 1) return c;
  return -1;
}

// The third square of a triangle with s and its neighbour t, or -1.
int ThirdTriangleSquare(const std::int8_t* values, int s, int t) {
  const int sf = FileOf(s), tf = FileOf(t), sr = RankOf(s), tr = RankOf(t);
  if (sf == tf) {
    return FirstOpen(values, {sf > 0 ? s - 1 : -1, sf > 0 ? t - 1 : -1, sf < 7 ? s + 1 : -1, sf < 7 ? t + 1 : -1});
  }
  if (sr == tr) {
    return FirstOpen(values, {sr > 0 ? s - 8 : -1, sr > 0 ? t - 8 : -1, sr < 7 ? s + 8 : -1, sr < 7 ? t + 8 : -1});
  }
  return FirstOpen(values, {SquareAt(sf, tr), SquareAt(tf, sr)});
}

// A triangle lets the king lose a tempo: its squares farther from the
// target than the nearest one (all three when equally far) are marked 2.
void MarkTriangle(TSquareProbeMap& map, int s, int t, int h) {
  const int squares[3] = {s, t, h};
  int nearest = map.m_cRouteLength[s];
  for (const int q : squares)
    if (map.m_cRouteLength[q] < nearest) nearest = map.m_cRouteLength[q];
  const bool level = map.m_cRouteLength[s] == map.m_cRouteLength[t] && map.m_cRouteLength[t] == map.m_cRouteLength[h];
  for (const int q : squares)
    if (level || map.m_cRouteLength[q] > nearest) map.m_cMap[q] = 2;
}

void MarkTriangles(TSquareProbeMap& map) {
  for (int sf = 0; sf < 8; ++sf)
    for (int sr = 0; sr < 8; ++sr) {
      const int s = SquareAt(sf, sr);
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
          const int tf = sf + df, tr = sr + dr;
          if ((df == 0 && dr == 0) || !OnBoard(tf, tr)) continue;
          // s is asked afresh for every neighbour: a mark made meanwhile
          // still counts as open.
          if (map.m_cMap[s] < 1 || ValueAt(map.m_cMap, tf, tr) != 1) continue;
          const int t = SquareAt(tf, tr);
          const int h = ThirdTriangleSquare(map.m_cMap, s, t);
          if (h >= 0) MarkTriangle(map, s, t, h);
        }
    }
}

// The square's restricted steps from the map's route cache, taken under a
// shared hold of its lock; false when the square steps freely.
bool LookUpRestrictedSteps(const TSquareProbeMap& map, int square, TProbeCandidates* out) {
  TSharedLockGuard hold(map.m_Lock);
  const auto it = map.m_Resolved.find(static_cast<std::uint8_t>(square));
  if (it == map.m_Resolved.end()) return false;
  *out = it->second;
  return true;
}

bool IsReachProbeStopped(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr &&
         control->StateFor(board->m_pSearchContext->m_State->m_Thread.m_shSlotId) == TSolveState::Stop;
}

constexpr int SquareColour(int s) { return (FileOf(s) + RankOf(s)) & 1; }

// The last step: the cheapest square a step from the square ends on. A step
// counts only where it closes a triangle (the king can lose a tempo there);
// after a straight step the triangle's third square is taken instead when
// it is cheaper and of the step's colour.
std::uint8_t ProbeLastStep(const TSquareProbeMap& map, int square, int avoid, std::uint8_t* firstStep) {
  const std::int8_t* open = map.m_cMap;
  const std::int8_t* cost = map.m_cRouteLength;
  std::uint8_t best = NO_SQUARE, bestStep = NO_SQUARE;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int q = SquareAt(f, r);
      if (open[q] <= 0 || q == avoid) continue;
      const int h = ThirdTriangleSquare(open, square, q);
      if (h < 0) continue;
      const bool diagonal = df != 0 && dr != 0;
      const bool cheaperThird = SquareColour(h) == SquareColour(q) && cost[h] < cost[q] && h != avoid;
      const int candidate = diagonal || cheaperThird ? h : q;
      if (cost[candidate] == -1 || (best != NO_SQUARE && cost[candidate] >= cost[best])) continue;
      best = static_cast<std::uint8_t>(candidate);
      bestStep = static_cast<std::uint8_t>(q);
    }
  if (best != NO_SQUARE && firstStep != nullptr) *firstStep = bestStep;
  return best;
}

}  // namespace

void CollectKingReachableSquares(const TChessboard* board, std::uint8_t* list, std::uint8_t* count, int file, int rank,
                                 const std::int8_t* values, std::uint8_t* path, int depth) {
  const auto listed = [&](int square) {
    for (int i = 0; i < *count; ++i)
      if (list[i] == square) return true;
    return false;
  };
  const int s = SquareAt(file, rank);
  if (!listed(s) && *count < 64) list[(*count)++] = static_cast<std::uint8_t>(s);
  if (depth >= kPathCapacity) return;
  path[depth] = static_cast<std::uint8_t>(s);
  for (int nf = file - 1; nf <= file + 1; ++nf)
    for (int nr = rank - 1; nr <= rank + 1; ++nr) {
      if (!OnBoard(nf, nr) || listed(SquareAt(nf, nr))) continue;
      const std::int8_t value = values[SquareAt(nf, nr)];
      if (value == -1) {
        // Guarded by Black pawns only: open when the king took each of
        // them on its way here.
        bool open = true;
        for (const int pf : {nf - 1, nf + 1}) {
          if (!OnBoard(pf, nr + 1)) continue;
          const int p = SquareAt(pf, nr + 1);
          if (board->m_ucSquares[p] != BLACK_PAWN) continue;
          bool passed = false;
          for (int i = 0; i <= depth && !passed; ++i) passed = path[i] == p;
          open = open && passed;
        }
        if (!open) continue;
      } else if (value < 1) {
        continue;
      }
      CollectKingReachableSquares(board, list, count, nf, nr, values, path, depth + 1);
    }
}

void CompleteSquareProbeMap(TChessboard* board, TSquareProbeMap& map, std::uint8_t target) {
  const int king = board->WhiteKingSquare();
  if (king < 0 || king > 63) return;
  // Step 1: the squares the White king can reach over the map's open squares.
  std::uint8_t fresh[64], freshCount = 0, path[kPathCapacity];
  CollectKingReachableSquares(board, fresh, &freshCount, FileOf(king), RankOf(king), map.m_cMap, path, 0);
  // Step 2: add the new ones to the map's king squares.
  for (int i = 0; i < freshCount; ++i)
    if (!KnowsKingSquare(map, fresh[i]) && map.m_ucKingSquareCount < 64)
      map.m_ucKingSquares[map.m_ucKingSquareCount++] = fresh[i];
  // Step 3: with a target, the king's route length and next square from each new one.
  if (target < 64) {
    std::uint8_t allowed[64], route[ROUTE_CAPACITY];
    FillAllowedSquares(map.m_cMap, allowed);
    TSharedRouteMap routes;
    FillRouteMap(map.m_Resolved, &routes);
    for (int i = 0; i < freshCount; ++i) {
      const int x = fresh[i];
      const std::int8_t d =
          FindKingRouteStoppable(board, FileOf(x), RankOf(x), FileOf(target), RankOf(target), allowed, route, &routes);
      map.m_cRouteLength[x] = d;
      if (d > 0) map.m_cRouteNext[x] = static_cast<std::int8_t>(d == 1 ? target : route[1]);
    }
  }
  // Step 4: mark the triangles on which the king can lose a tempo.
  MarkTriangles(map);
}

std::uint8_t ProbeSquareReachCached(const TChessboard* board, int steps, int square, const TSquareProbeMap* map,
                                    const TVisitedSquares& visited, int avoid, std::uint8_t* firstStep) {
  if (map == nullptr || square < 0 || square > 63 || steps < 1 || IsReachProbeStopped(board)) return NO_SQUARE;
  if (steps == 1) return ProbeLastStep(*map, square, avoid, firstStep);
  TProbeCandidates restricted;
  const bool isRestricted = LookUpRestrictedSteps(*map, square, &restricted);
  TVisitedSquares walked = visited;
  walked.Add(static_cast<std::uint8_t>(square));
  const bool onBlackPawn = board->m_ucSquares[square] == BLACK_PAWN;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const std::uint8_t q = static_cast<std::uint8_t>(SquareAt(f, r));
      if (isRestricted && !restricted.Contains(q)) continue;
      // A king standing on a Black pawn's square has taken it: the squares
      // that pawn alone guarded are open to it.
      const bool pawnStep = onBlackPawn && map->m_cMap[q] == -1 && dr == -1 && df != 0;
      if ((map->m_cMap[q] <= 0 && !pawnStep) || walked.Contains(q)) continue;
      const std::uint8_t found = ProbeSquareReachCached(board, steps - 1, q, map, walked, avoid);
      if (found == NO_SQUARE) continue;
      if (firstStep != nullptr) *firstStep = q;
      return found;
    }
  return NO_SQUARE;
}

void CopySquareProbeMap(TSquareProbeMap& destination, const TSquareProbeMap& source) {
  if (&destination == &source) return;
  source.m_Lock.LockShared();
  destination.m_Lock.LockExclusive();
  std::memcpy(destination.m_cMap, source.m_cMap, sizeof destination.m_cMap);
  std::memcpy(destination.m_cRouteLength, source.m_cRouteLength, sizeof destination.m_cRouteLength);
  std::memcpy(destination.m_cRouteNext, source.m_cRouteNext, sizeof destination.m_cRouteNext);
  std::memcpy(destination.m_ucKingSquares, source.m_ucKingSquares, sizeof destination.m_ucKingSquares);
  destination.m_ucKingSquareCount = source.m_ucKingSquareCount;
  destination.m_Resolved = source.m_Resolved;
  destination.m_Lock.UnlockExclusive();
  source.m_Lock.UnlockShared();
}

namespace {

TSquareReachProbe ProbeOfVariant(int variant) {
  switch (variant) {
    case 1:
      return ProbeSquareReachRecursive1;
    case 2:
      return ProbeSquareReachRecursive2;
    default:
      return ProbeSquareReachRecursive3;
  }
}

bool HasSortIndications(const TChessboard* board) {
  return ProblemOf(board) != nullptr && !ProblemOf(board)->m_SortIndications.m_mapByMoveNumber.empty();
}

// Step 3: pending squares whose candidate squares lead to C over the map
// (any when C is 255) are resolved, one at a time, until a whole walk
// resolves nothing.
void ResolvePending(TChessboard* board, std::int8_t* map, std::map<std::uint8_t, TProbeCandidates>& pending,
                    std::uint8_t c, TResolvedProbeSquares* resolved) {
  std::uint8_t allowed[64];
  std::uint8_t route[ROUTE_CAPACITY];
  for (bool progress = true; progress && !pending.empty();) {
    progress = false;
    for (auto it = pending.begin(); it != pending.end() && !progress; ++it) {
      for (const std::uint8_t candidate : it->second) {
        bool reaches = c == NO_SQUARE;
        if (!reaches) {
          for (const int s : board_geometry::kAllSquares) allowed[s] = map[s] == 1 ? 1 : 0;
          allowed[c] = 1;
          reaches = FindKingRoute(board, FileOf(candidate), RankOf(candidate), FileOf(c), RankOf(c), allowed, route, 0,
                                  nullptr, ROUTE_CAPACITY) >= 0;
        }
        if (!reaches) continue;
        map[it->first] = 1;
        if (resolved != nullptr) (*resolved)[it->first] = it->second;
        pending.erase(it);
        progress = true;
        break;
      }
    }
  }
}

}  // namespace

TSquareProbeMap::TSquareProbeMap() {
  std::memset(m_cMap, -1, sizeof m_cMap);
  std::memset(m_cRouteLength, -1, sizeof m_cRouteLength);
  std::memset(m_cRouteNext, -1, sizeof m_cRouteNext);
  std::memset(m_ucKingSquares, 0, sizeof m_ucKingSquares);
}

int SquareProbeVariantFor(std::uint8_t selector) { return selector == 0 ? 3 : selector == 1 ? 2 : 1; }

bool NormaliseSquareProbeKey(std::uint8_t* key, std::uint8_t a, std::uint8_t b, const TChessboard* board) {
  // Step 1: the White king.
  for (const int s : board_geometry::kAllSquares)
    if (key[s] == WHITE_KING) {
      key[s] = EMPTY;
      break;
    }
  const std::uint8_t* tracked = board->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece;
  if (tracked[kTrackedA] != NO_SQUARE) {
    // Step 2: the tracked piece, wherever it stands now.
    int at = -1;
    for (int i = 0; i < 2 && at < 0; ++i)
      if (tracked[i] < 64 && key[tracked[i]] == tracked[kTrackedCode]) at = tracked[i];
    if (at < 0) {
      const std::uint8_t found = RelocateTrackedPiece(board, tracked);
      if (found >= 64) return false;
      at = found;
    }
    key[at] = EMPTY;
    return true;
  }
  // Step 3: the man on A or B that is not a plain pawn.
  const auto removable = [&](std::uint8_t s) { return s < 64 && IsBlack(key[s]) && key[s] != BLACK_PAWN; };
  for (const std::uint8_t s : {a, b})
    if (removable(s)) {
      key[s] = EMPTY;
      return true;
    }
  // Step 4: a slider beside B or A that stands in line with the other.
  for (const std::uint8_t centre : {b, a}) {
    const std::uint8_t other = centre == b ? a : b;
    if (centre > 63 || other > 63) continue;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(centre) + df, r = RankOf(centre) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        const int s = SquareAt(f, r);
        const TFigureCode code = key[s];
        if (!IsBlack(code)) continue;
        const bool diagonalNeighbour = df != 0 && dr != 0;
        const bool sharesLine = f == FileOf(other) || r == RankOf(other);
        if (((code & KIND_BISHOP) && diagonalNeighbour && sharesLine) ||
            ((code & KIND_ROOK) && !diagonalNeighbour && !sharesLine)) {
          key[s] = EMPTY;
          return true;
        }
      }
  }
  return false;
}

TSquareProbeKey MakeSquareProbeKey(const TChessboard* board, std::uint8_t a, std::uint8_t b) {
  std::uint8_t squares[64];
  std::memcpy(squares, board->m_ucSquares, 64);
  NormaliseSquareProbeKey(squares, a, b, board);
  TSquareProbeKey key;
  std::memcpy(key.data(), squares, 64);
  return key;
}

TSquareProbeMapRecord* BuildSquareProbeMapWith(TSquareReachProbe probe, bool withIndications, TChessboard* board,
                                               TSquareProbeMapRecord* out, std::uint8_t* tracked,
                                               TResolvedProbeSquares* resolved) {
  const std::uint8_t a = tracked[kTrackedA], b = tracked[kTrackedB], c = tracked[kTrackedC];
  std::int8_t map[64];
  // Step 1: the tracked squares seeded (the third open, the first two closed); the
  // root-sort hints gathered when asked for.
  std::memset(map, -1, sizeof map);
  if (c != NO_SQUARE) map[c] = 1;
  if (a != NO_SQUARE) map[a] = 0;
  if (b != NO_SQUARE) map[b] = 0;
  TShortSquareList indicated;
  indicated.Clear();
  if (withIndications && HasSortIndications(board)) CollectSortIndicationSquares(board, &indicated);
  // Step 2: probe every other square; a hinted square is open, an answer that waits
  // on candidates stays pending.
  std::map<std::uint8_t, TProbeCandidates> pending;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const std::uint8_t s = static_cast<std::uint8_t>(SquareAt(file, rank));
      if (s == a || s == b || s == c) continue;
      if (indicated.Contains(s)) {
        map[s] = 1;
        continue;
      }
      TProbeCandidates candidates;
      candidates.Clear();
      bool inconclusive = false;
      const std::uint8_t answer = probe(board, file, rank, tracked, &candidates, &inconclusive);
      if (answer == 1 && candidates.m_ucCount > 0) {
        map[s] = 0;
        pending[s] = candidates;
      } else if (answer != 1 && inconclusive) {
        map[s] = -1;
      } else {
        map[s] = static_cast<std::int8_t>(answer);
      }
    }
  // Step 3: resolve the pending squares.
  ResolvePending(board, map, pending, c, resolved);
  // Step 4: store the map in the problem's cache and take its entry back.
  TSquareProbeCache* cache = ProblemOf(board) != nullptr ? ProblemOf(board)->m_mapSquareProbes.get() : nullptr;
  std::shared_ptr<TSquareProbeMap> entry;
  if (cache != nullptr) {
    const TResolvedProbeSquares none;
    StoreSquareProbeMapInCache(*cache, board, map, a, b, c, resolved != nullptr ? *resolved : none,
                               withIndications ? TProbeStore::kReplacing : TProbeStore::kKeeping);
    entry = FindSquareProbeMapInCache(*cache, board, a, b);
  }
  // Step 5: deepen the cached reach probe, cut short where a depth is slow.
  std::uint8_t result = NO_SQUARE;
  if (entry != nullptr) {
    const int plies = board->m_usPliesLeft;
    const int limit = plies / 2 + 1 < kDeepeningCap ? plies / 2 + 1 : kDeepeningCap;
    const TVisitedSquares none{};
    for (int depth = 1; depth < limit; ++depth) {
      const std::uint64_t start = GetTickCount64();
      result = ProbeSquareReachCached(board, depth, c, entry.get(), none, c);
      if (result != NO_SQUARE) break;
      if (depth >= kSlowDepth && GetTickCount64() - start >= kSlowDepthMs) break;
    }
  }
  tracked[kTrackedResult] = result;
  // Step 6: no result without the hints: build again with them.
  if (!withIndications && result == NO_SQUARE && HasSortIndications(board))
    return BuildSquareProbeMapWith(probe, true, board, out, tracked, resolved);
  // Step 7: hand the map out.
  std::memcpy(out->m_cMap, map, sizeof map);
  return out;
}

TSquareProbeMapRecord* BuildSquareProbeMap(int variant, TChessboard* board, TSquareProbeMapRecord* out,
                                           std::uint8_t* tracked, TResolvedProbeSquares* resolved) {
  return BuildSquareProbeMapWith(ProbeOfVariant(variant), false, board, out, tracked, resolved);
}

TSquareProbeMapRecord* BuildSquareProbeMapWithIndications(int variant, TChessboard* board, TSquareProbeMapRecord* out,
                                                          std::uint8_t* tracked, TResolvedProbeSquares* resolved) {
  return BuildSquareProbeMapWith(ProbeOfVariant(variant), true, board, out, tracked, resolved);
}

std::shared_ptr<TSquareProbeMap> FindSquareProbeMapInCache(TSquareProbeCache& cache, TChessboard* board, std::uint8_t a,
                                                           std::uint8_t b) {
  const TSquareProbeKey key = MakeSquareProbeKey(board, a, b);
  std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
  const auto found = cache.find(key);
  if (found == cache.end()) return nullptr;
  TSquareProbeMap& entry = SquareProbeMapOf(*found->second);
  if (!KnowsKingSquare(entry, board->WhiteKingSquare())) {
    entry.m_Lock.LockExclusive();
    CompleteSquareProbeMap(board, entry,
                           board->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking.m_ucTrackedPiece[kTrackedC]);
    entry.m_Lock.UnlockExclusive();
  }
  return SquareProbeMapOf(found->second);
}

std::shared_ptr<TSquareProbeMap> GetSquareProbeMapCached(TSquareProbeCache& cache, TChessboard* board, std::uint8_t a,
                                                         std::uint8_t b) {
  std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
  if (std::shared_ptr<TSquareProbeMap> entry = FindSquareProbeMapInCache(cache, board, a, b)) return entry;
  const TSquareProbeTracking& line = board->m_pSearchContext->m_State->m_HeuristicLine.m_Tracking;
  // The build writes its result into the record it is given: a copy, as the
  // pieces followed are the sea snake's to name.
  std::uint8_t tracked[sizeof line.m_ucTrackedPiece];
  std::memcpy(tracked, line.m_ucTrackedPiece, sizeof tracked);
  TSquareProbeMapRecord record;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMap(SquareProbeVariantFor(line.m_ucSquareProbeVariant), board, &record, tracked, &resolved);
  if (tracked[kTrackedResult] == NO_SQUARE) return nullptr;
  StoreSquareProbeMapInCache(cache, board, record.m_cMap, a, b, tracked[kTrackedC], resolved, TProbeStore::kKeeping);
  return FindSquareProbeMapInCache(cache, board, a, b);
}

void StoreSquareProbeMapInCache(TSquareProbeCache& cache, TChessboard* board, const std::int8_t* map, std::uint8_t a,
                                std::uint8_t b, std::uint8_t c, const TResolvedProbeSquares& resolved,
                                TProbeStore form) {
  const TSquareProbeKey key = MakeSquareProbeKey(board, a, b);
  if (form == TProbeStore::kKeeping) {
    std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
    const auto found = cache.find(key);
    if (found != cache.end() && !SquareProbeMapOf(*found->second).m_bRebuild) return;
  }
  // The entry is prepared outside the lock; two threads may prepare the
  // same key, and the later one wins (or is dropped by the keeping form).
  auto entry = std::make_shared<TSquareProbeMap>();
  std::memcpy(entry->m_cMap, map, sizeof entry->m_cMap);
  entry->m_Resolved = resolved;
  CompleteSquareProbeMap(board, *entry, c);
  entry->m_bRebuild = board->m_usPliesLeft < kRebuildBelowPlies ? 1 : 0;
  std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
  auto& slot = cache[key];
  if (form == TProbeStore::kKeeping && slot != nullptr && !SquareProbeMapOf(*slot).m_bRebuild) return;
  slot = std::move(entry);
}
