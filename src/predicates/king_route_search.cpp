#include "predicates/king_route_search.h"

#include <cstring>

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/king_steps_toward.h"
#include "board/search_context.h"
#include "board/solve_control.h"

namespace {

constexpr int kMaxGuardPawns = 8;
constexpr int kShortcutRuleFrom = 12;  // route squares from which a shortcut is looked for

// The search's state: the squares the route has passed are route[0 .. L-1];
// the Black pawns that guard a pawn-guarded square are numbered, and a route
// state is its square with the set of those pawns passed.
struct TRouteWalk {
  const TChessboard* m_pBoard = nullptr;
  const std::uint8_t* m_pAllowed = nullptr;
  const TSharedRouteMap* m_pCache = nullptr;
  std::uint8_t* m_pRoute = nullptr;
  int m_iTarget = 0;
  int m_iLengthCap = 0;  // longest route the plies left allow
  bool m_bStopped = false;
  int m_iGuardPawns = 0;
  std::uint8_t m_ucGuardPawn[kMaxGuardPawns];
  // King steps from each square to the target over the allowed squares, the
  // guards of pawn-guarded squares left aside (a lower bound; -1 none).
  std::int8_t m_cStepsLeft[64];
  // The shortest route length at which each state was entered (0: never).
  std::uint8_t m_ucEntered[64 << kMaxGuardPawns];

  int GuardPawnIndex(int square) const {
    for (int i = 0; i < m_iGuardPawns; ++i)
      if (m_ucGuardPawn[i] == square) return i;
    return -1;
  }
};

// The Black pawns standing diagonally above a square.
template <typename Visit>
void ForEachGuardingPawn(const TChessboard* board, int square, Visit visit) {
  const int f = FileOf(square), r = RankOf(square);
  if (r == 7) return;
  for (const int df : {-1, 1})
    if (f + df >= 0 && f + df <= 7 && IsBlackPawnCode(board->m_ucSquares[SquareAt(f + df, r + 1)]))
      visit(SquareAt(f + df, r + 1));
}

void NumberGuardPawns(TRouteWalk& w) {
  for (const int s : board_geometry::kAllSquares) {
    if (w.m_pAllowed[s] != ROUTE_ALLOWED_UNLESS_PAWN_GUARD) continue;
    ForEachGuardingPawn(w.m_pBoard, s, [&](int pawn) {
      if (w.GuardPawnIndex(pawn) < 0 && w.m_iGuardPawns < kMaxGuardPawns)
        w.m_ucGuardPawn[w.m_iGuardPawns++] = static_cast<std::uint8_t>(pawn);
    });
  }
}

bool OnRoute(const std::uint8_t* route, int length, int square) {
  for (int i = 0; i < length; ++i)
    if (route[i] == square) return true;
  return false;
}

// A pawn-guarded square opens once the route has passed every pawn that
// guards it.
bool MayEnter(const TRouteWalk& w, int length, int square) {
  const std::uint8_t value = w.m_pAllowed[square];
  if (value == 0) return false;
  if (value != ROUTE_ALLOWED_UNLESS_PAWN_GUARD) return true;
  bool open = true;
  ForEachGuardingPawn(w.m_pBoard, square, [&](int pawn) { open = open && OnRoute(w.m_pRoute, length, pawn); });
  return open;
}

// Two route squares a king step apart with a square between them: the route
// could be shorter (a square the cache restricts is exempt). Earlier pairs
// were looked at when the route was shorter.
bool HasShortcut(const TRouteWalk& w, int length) {
  const int first = length == kShortcutRuleFrom ? 0 : length - 1;
  for (int j = first; j < length; ++j)
    for (int i = 0; i + 2 <= j; ++i) {
      if (KingDistance(w.m_pRoute[i], w.m_pRoute[j]) != 1) continue;
      TShortSquareList ignored;
      if (w.m_pCache != nullptr && w.m_pCache->Lookup(w.m_pRoute[i], &ignored)) continue;
      return true;
    }
  return false;
}

bool CacheAllowsStep(const TSharedRouteMap* cache, int from, int to) {
  TShortSquareList listed;
  return cache == nullptr || !cache->Lookup(from, &listed) || listed.Contains(static_cast<std::uint8_t>(to));
}

// The steps left from every square by breadth-first search back from the
// target; the start (which need not be allowed) from its neighbours. When
// they are exact (no pawn guards), the search stops once every square
// nearer to the target than the start is measured: no shortest route from
// the start passes any other.
void MeasureStepsLeft(TRouteWalk& w, int start) {
  std::int8_t* steps = w.m_cStepsLeft;
  for (const int s : board_geometry::kAllSquares) steps[s] = -1;
  const bool exact = w.m_iGuardPawns == 0;
  int queue[64], head = 0, tail = 0;
  int startSteps = start == w.m_iTarget ? 0 : 127;
  steps[w.m_iTarget] = 0;
  queue[tail++] = w.m_iTarget;
  while (head < tail) {
    const int n = queue[head++];
    if (exact && steps[n] + 1 >= startSteps) break;
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int f = FileOf(n) + df, r = RankOf(n) + dr;
        if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
        const int p = SquareAt(f, r);
        if (p == start && CacheAllowsStep(w.m_pCache, start, n) && steps[n] + 1 < startSteps) startSteps = steps[n] + 1;
        if (steps[p] >= 0 || w.m_pAllowed[p] == 0 || !CacheAllowsStep(w.m_pCache, p, n)) continue;
        steps[p] = static_cast<std::int8_t>(steps[n] + 1);
        queue[tail++] = p;
      }
  }
  if (startSteps < 127) steps[start] = static_cast<std::int8_t>(startSteps);
}

// The shortest route from the square (written at route[depth]) shorter
// than best (-1: any); its length, or -1 when there is none.
int Walk(TRouteWalk& w, int from, int depth, unsigned passed, int best) {
  w.m_pRoute[depth] = static_cast<std::uint8_t>(from);
  const int length = depth + 1;
  if (from == w.m_iTarget) return length;
  if (length > w.m_iLengthCap || length >= ROUTE_CAPACITY) return -1;
  if (length >= kShortcutRuleFrom && HasShortcut(w, length)) return -1;
  // A state entered before on a route no longer than this one has nothing new.
  std::uint8_t& entered = w.m_ucEntered[(passed << 6) | static_cast<unsigned>(from)];
  if (entered != 0 && entered <= length) return -1;
  entered = static_cast<std::uint8_t>(length);
  TShortSquareList listed;
  const bool restricted = w.m_pCache != nullptr && w.m_pCache->Lookup(from, &listed);
  if (PollSolveControl(w.m_pBoard) != TControlVerdict::GoOn) {
    w.m_bStopped = true;
    return -1;
  }
  int steps[8];
  const int n = KingStepsToward(from, w.m_iTarget, steps);
  std::uint8_t bestRoute[ROUTE_CAPACITY];
  int found = -1;
  for (int i = 0; i < n && !w.m_bStopped; ++i) {
    const int next = steps[i];
    const int left = w.m_cStepsLeft[next];
    if (left < 0 || (best >= 0 && length + 1 + left >= best)) continue;
    if (restricted && !listed.Contains(static_cast<std::uint8_t>(next))) continue;
    if (!MayEnter(w, length, next) || OnRoute(w.m_pRoute, length, next)) continue;
    const int pawn = w.GuardPawnIndex(next);
    const int r = Walk(w, next, length, pawn >= 0 ? passed | (1u << pawn) : passed, best);
    if (r < 0) continue;
    best = found = r;
    for (int k = 0; k < r; ++k) bestRoute[k] = w.m_pRoute[k];
  }
  if (w.m_bStopped) return -1;
  if (found >= 0)
    for (int k = 0; k < found; ++k) w.m_pRoute[k] = bestRoute[k];
  return found;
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

std::int8_t FindKingRoute(const TChessboard* board, int fromFile, int fromRank, int toFile, int toRank,
                          const std::uint8_t* allowed, std::uint8_t* route, int depth, const TSharedRouteMap* routeMap,
                          int limit) {
  TRouteWalk w;  // the state table is cleared below as far as it is used
  w.m_pBoard = board;
  w.m_pAllowed = allowed;
  w.m_pCache = routeMap;
  w.m_iTarget = SquareAt(toFile, toRank);
  w.m_iLengthCap = ROUTE_CAPACITY;
  // Outside a quicker-mate probe the king has no more steps than White has moves.
  const TSearchContext* context = board->m_pSearchContext;
  if (context != nullptr && context->m_State->m_Counters.m_ucQuickerMateNesting == 0)
    w.m_iLengthCap = board->m_usPliesLeft / 2 + 1;
  NumberGuardPawns(w);
  std::memset(w.m_ucEntered, 0, static_cast<std::size_t>(64) << w.m_iGuardPawns);
  const int start = SquareAt(fromFile, fromRank);
  MeasureStepsLeft(w, start);
  if (start != w.m_iTarget && w.m_cStepsLeft[start] < 0) return -1;
  int best = limit >= 0 && limit < NO_ROUTE_LIMIT ? limit : -1;
  // Without pawn guards the steps left are exact: only the shortest routes
  // need walking, and the first of them in the step order is the walk's.
  if (w.m_iGuardPawns == 0) {
    const int shortest = depth + 1 + w.m_cStepsLeft[start] + 1;
    if (best < 0 || shortest < best) best = shortest;
  }
  std::uint8_t scratch[ROUTE_CAPACITY];
  for (int k = 0; k < depth && k < ROUTE_CAPACITY; ++k) scratch[k] = route[k];
  w.m_pRoute = scratch;
  const int length = Walk(w, start, depth, 0, best);
  if (length < 0) return -1;
  for (int k = depth; k < length; ++k) route[k] = scratch[k];
  return static_cast<std::int8_t>(length);
}

void ListAlternativeRouteSteps(TShortSquareList* out, const std::uint8_t* route, const std::uint8_t* allowed) {
  out->Clear();
  for (const int s : board_geometry::kAllSquares) {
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
