#include "search/square_probe_map.h"

#include <cstring>
#include <mutex>

#include "board/directions.h"
#include "board/search_context.h"
#include "platform/ticks.h"
#include "predicates/king_route_search.h"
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

// The squares a king can use on the entry's map: those marked 1, the target
// and the square it stands on.
bool IsRouteSquare(const TSquareProbeMap& entry, int square, int king, int target) {
  return entry.m_cMap[square] == 1 || square == king || square == target;
}

// Breadth-first over king steps from `from` through route squares; writes
// the step count of every square reached (-1 for none) and, when `parent`
// is given, the square each was reached from.
void WalkKingSteps(const TSquareProbeMap& entry, int from, int king, int target, std::int8_t* distance,
                   std::int8_t* parent) {
  for (int s = 0; s < 64; ++s) {
    distance[s] = -1;
    if (parent != nullptr) parent[s] = -1;
  }
  int queue[64];
  int head = 0, tail = 0;
  distance[from] = 0;
  queue[tail++] = from;
  while (head < tail) {
    const int s = queue[head++];
    for (const TStep& step : KING_STEPS) {
      const int file = FileOf(s) + step.df, rank = RankOf(s) + step.dr;
      if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
      const int next = SquareAt(file, rank);
      if (distance[next] >= 0 || !IsRouteSquare(entry, next, king, target)) continue;
      distance[next] = static_cast<std::int8_t>(distance[s] + 1);
      if (parent != nullptr) parent[next] = static_cast<std::int8_t>(s);
      queue[tail++] = next;
    }
  }
}

// Adds the squares the White king reaches from where it stands over the
// entry's map, each with its route length to the target and the route's
// next square (-1 when the target is none or out of reach).
void UpdateSquareProbeRoutes(const TChessboard* board, TSquareProbeMap& entry, std::uint8_t target) {
  const int king = board->WhiteKingSquare();
  if (king < 0 || king > 63) return;
  const bool hasTarget = target < 64;
  std::int8_t fromKing[64], toTarget[64], towardTarget[64];
  WalkKingSteps(entry, king, king, hasTarget ? target : -1, fromKing, nullptr);
  if (hasTarget) WalkKingSteps(entry, target, king, target, toTarget, towardTarget);
  for (int s = 0; s < 64; ++s) {
    if (fromKing[s] < 0) continue;
    entry.m_cRouteLength[s] = hasTarget ? toTarget[s] : -1;
    entry.m_cRouteNext[s] = hasTarget ? towardTarget[s] : -1;
    if (!KnowsKingSquare(entry, s) && entry.m_ucKingSquareCount < 64)
      entry.m_ucKingSquares[entry.m_ucKingSquareCount++] = static_cast<std::uint8_t>(s);
  }
}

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
  return board->m_pProblem != nullptr && !board->m_pProblem->m_SortIndications.m_mapByMoveNumber.empty();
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
          for (int s = 0; s < 64; ++s) allowed[s] = map[s] == 1 ? 1 : 0;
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

TSquareProbeKey MakeSquareProbeKey(const TChessboard* board, std::uint8_t a, std::uint8_t b) {
  std::uint8_t squares[64];
  std::memcpy(squares, board->m_ucSquares, 64);
  // Step 1: the White king.
  for (int s = 0; s < 64; ++s)
    if (squares[s] == WHITE_KING) {
      squares[s] = EMPTY;
      break;
    }
  const std::uint8_t* tracked = board->m_pSearchContext->m_State->m_ucTrackedPiece;
  if (tracked[kTrackedA] != NO_SQUARE) {
    // Step 2: the tracked piece, wherever it stands now.
    int at = -1;
    for (int i = 0; i < 2 && at < 0; ++i)
      if (tracked[i] < 64 && squares[tracked[i]] == tracked[kTrackedCode]) at = tracked[i];
    if (at < 0) {
      const std::uint8_t found = RelocateTrackedPiece(board, tracked);
      if (found < 64) at = found;
    }
    if (at >= 0) squares[at] = EMPTY;
  } else {
    // Step 3: the man on A or B that is not a plain pawn, else a slider
    // beside B or A that stands in line with the other square.
    const auto removable = [&](std::uint8_t s) { return s < 64 && IsBlack(squares[s]) && squares[s] != BLACK_PAWN; };
    if (removable(a)) {
      squares[a] = EMPTY;
    } else if (removable(b)) {
      squares[b] = EMPTY;
    } else {
      bool done = false;
      for (const std::uint8_t centre : {b, a}) {
        const std::uint8_t other = centre == b ? a : b;
        if (centre > 63 || other > 63) continue;
        for (int df = -1; df <= 1 && !done; ++df)
          for (int dr = -1; dr <= 1 && !done; ++dr) {
            const int f = FileOf(centre) + df, r = RankOf(centre) + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int s = SquareAt(f, r);
            const TFigureCode code = squares[s];
            if (!IsBlack(code)) continue;
            const bool diagonalNeighbour = df != 0 && dr != 0;
            const bool sharesLine = f == FileOf(other) || r == RankOf(other);
            if (((code & KIND_BISHOP) && diagonalNeighbour && sharesLine) ||
                ((code & KIND_ROOK) && !diagonalNeighbour && !sharesLine)) {
              squares[s] = EMPTY;
              done = true;
            }
          }
        if (done) break;
      }
    }
  }
  TSquareProbeKey key;
  std::memcpy(key.data(), squares, 64);
  return key;
}

TSquareProbeMapRecord* BuildSquareProbeMapWith(TSquareReachProbe probe, bool withIndications, TChessboard* board,
                                               TSquareProbeMapRecord* out, std::uint8_t* tracked,
                                               TResolvedProbeSquares* resolved) {
  const std::uint8_t a = tracked[kTrackedA], b = tracked[kTrackedB], c = tracked[kTrackedC];
  std::int8_t map[64];
  // Step 1.
  std::memset(map, -1, sizeof map);
  if (c != NO_SQUARE) map[c] = 1;
  if (a != NO_SQUARE) map[a] = 0;
  if (b != NO_SQUARE) map[b] = 0;
  TShortSquareList indicated;
  indicated.Clear();
  if (withIndications && HasSortIndications(board)) CollectSortIndicationSquares(board, &indicated);
  // Step 2.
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
  // Step 3.
  ResolvePending(board, map, pending, c, resolved);
  // Step 4.
  TSquareProbeCache* cache = board->m_pProblem != nullptr ? board->m_pProblem->m_mapSquareProbes.get() : nullptr;
  std::shared_ptr<TSquareProbeMap> entry;
  if (cache != nullptr) {
    const TResolvedProbeSquares none;
    StoreSquareProbeMapInCache(*cache, board, map, a, b, c, resolved != nullptr ? *resolved : none,
                               withIndications ? TProbeStore::kReplacing : TProbeStore::kKeeping);
    entry = FindSquareProbeMapInCache(*cache, board, a, b);
  }
  // Step 5.
  std::uint8_t result = NO_SQUARE;
  if (entry != nullptr) {
    const int plies = board->m_usPliesLeft;
    const int limit = plies / 2 + 1 < kDeepeningCap ? plies / 2 + 1 : kDeepeningCap;
    std::uint8_t scratch[64];
    for (int depth = 1; depth < limit; ++depth) {
      const std::uint64_t start = GetTickCount64();
      result = ProbeSquareReachCached(board, depth, c, entry.get(), scratch, c);
      if (result != NO_SQUARE) break;
      if (depth >= kSlowDepth && GetTickCount64() - start >= kSlowDepthMs) break;
    }
  }
  tracked[kTrackedResult] = result;
  // Step 6.
  if (!withIndications && result == NO_SQUARE && HasSortIndications(board))
    return BuildSquareProbeMapWith(probe, true, board, out, tracked, resolved);
  // Step 7.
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
  TSquareProbeMap& entry = *found->second;
  if (!KnowsKingSquare(entry, board->WhiteKingSquare())) {
    entry.m_Lock.LockExclusive();
    UpdateSquareProbeRoutes(board, entry, board->m_pSearchContext->m_State->m_ucTrackedPiece[kTrackedC]);
    entry.m_Lock.UnlockExclusive();
  }
  return found->second;
}

std::shared_ptr<TSquareProbeMap> GetSquareProbeMapCached(TSquareProbeCache& cache, TChessboard* board, std::uint8_t a,
                                                         std::uint8_t b) {
  std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
  if (std::shared_ptr<TSquareProbeMap> entry = FindSquareProbeMapInCache(cache, board, a, b)) return entry;
  TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  TSquareProbeMapRecord record;
  TResolvedProbeSquares resolved;
  BuildSquareProbeMap(SquareProbeVariantFor(st.m_ucSquareProbeVariant), board, &record, st.m_ucTrackedPiece, &resolved);
  if (st.m_ucTrackedPiece[kTrackedResult] == NO_SQUARE) return nullptr;
  StoreSquareProbeMapInCache(cache, board, record.m_cMap, a, b, st.m_ucTrackedPiece[kTrackedC], resolved,
                             TProbeStore::kKeeping);
  return FindSquareProbeMapInCache(cache, board, a, b);
}

void StoreSquareProbeMapInCache(TSquareProbeCache& cache, TChessboard* board, const std::int8_t* map, std::uint8_t a,
                                std::uint8_t b, std::uint8_t c, const TResolvedProbeSquares& resolved,
                                TProbeStore form) {
  const TSquareProbeKey key = MakeSquareProbeKey(board, a, b);
  if (form == TProbeStore::kKeeping) {
    std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
    const auto found = cache.find(key);
    if (found != cache.end() && !found->second->m_bRebuild) return;
  }
  // The entry is prepared outside the lock; two threads may prepare the
  // same key, and the later one wins (or is dropped by the keeping form).
  auto entry = std::make_shared<TSquareProbeMap>();
  std::memcpy(entry->m_cMap, map, sizeof entry->m_cMap);
  entry->m_Resolved = resolved;
  UpdateSquareProbeRoutes(board, *entry, c);
  entry->m_bRebuild = board->m_usPliesLeft < kRebuildBelowPlies ? 1 : 0;
  std::lock_guard<TCriticalSection> lock(g_SquareProbeCacheLock);
  auto& slot = cache[key];
  if (form == TProbeStore::kKeeping && slot != nullptr && !slot->m_bRebuild) return;
  slot = std::move(entry);
}
