#pragma once
// The square probe map of king hunts: for every square, could the White
// king stand there with success (walk there, and Black then loses)? The map
// does not depend on the White king's square, so it is cached per problem
// under a key without the White king (and without one Black man) and
// reused for every position of that class. Squares whose answer depends on
// a further king route are resolved over the map; the result of the reach
// search toward the target square is found by iterative deepening.

#include <cstdint>
#include <map>
#include <memory>

#include "board/chessboard.h"
#include "board/short_square_list.h"
#include "platform/critical_section.h"
#include "platform/rw_spin_lock.h"
#include "problem/chess_problem.h"

// The candidate squares a probe answer depends on (a king route to one of
// them), and the resolved squares with their records.
using TProbeCandidates = TShortSquareList;
using TResolvedProbeSquares = std::map<std::uint8_t, TProbeCandidates>;

// What a build hands back: the 64 map bytes (1 success, 0 no, -1 not
// determined, other probe answers as given) and 74 bytes carried along.
struct TSquareProbeMapRecord {
  std::int8_t m_cMap[64];
  std::uint8_t m_ucCarried[74];
};
static_assert(sizeof(TSquareProbeMapRecord) == 138);

// The cache entry. Square values: 1 or more, the White king may stand
// there (2: the square belongs to a triangle on which the king can lose a
// tempo); -1, attacked by Black pawns only; 0 or below -1, closed.
struct TSquareProbeMap : TSquareProbeCacheEntry {
  std::int8_t m_cMap[64];
  std::int8_t m_cRouteLength[64];    // per reached square, the king route's length to the target (-1 none)
  std::int8_t m_cRouteNext[64];      // the route's first step (the target itself for length 1)
  std::uint8_t m_ucKingSquares[64];  // squares reached so far, in the order found
  std::uint8_t m_ucKingSquareCount = 0;
  std::uint8_t m_bRebuild = 0;       // made with fewer than 9 plies left
  TResolvedProbeSquares m_Resolved;  // the steps a route may take from a resolved square
  mutable TRWSpinLock m_Lock;        // held exclusive while the entry is extended

  TSquareProbeMap();
};

// The map of a cache entry: every entry is a map.
inline TSquareProbeMap& SquareProbeMapOf(TSquareProbeCacheEntry& entry) { return static_cast<TSquareProbeMap&>(entry); }
inline std::shared_ptr<TSquareProbeMap> SquareProbeMapOf(const std::shared_ptr<TSquareProbeCacheEntry>& entry) {
  return std::static_pointer_cast<TSquareProbeMap>(entry);
}

// Copies everything but the rebuild flag, the source held shared and the
// destination exclusive.
void CopySquareProbeMap(TSquareProbeMap& destination, const TSquareProbeMap& source);

// Turns a copy of the board's squares into the cache key: the White king
// goes, and the tracked Black man (or a Black man on A or B other than a
// pawn, else a slider beside B or A in line with the other square). True
// when a Black man was removed.
bool NormaliseSquareProbeKey(std::uint8_t* key, std::uint8_t a, std::uint8_t b, const TChessboard* board);

// Adds to the list every square the White king reaches from (file, rank)
// over open squares; a square guarded by Black pawns only is entered when
// the king's path (path[0 .. depth], room for 64) took each of them.
void CollectKingReachableSquares(const TChessboard* board, std::uint8_t* list, std::uint8_t* count, int file, int rank,
                                 const std::int8_t* values, std::uint8_t* path, int depth);

// Extends the map from the White king's square: the squares reached join
// the reach list, each gets its route to the target (255: none), and the
// triangles are marked.
void CompleteSquareProbeMap(TChessboard* board, TSquareProbeMap& map, std::uint8_t target);

// The squares a reach probe has walked over.
using TVisitedSquares = TSquareList<64>;

// Walks `steps` king steps from the square over the map's open squares
// (never onto a visited square, and where the map restricts a square's
// steps only along them) and chooses the cheapest end square by route
// length; a last step that closes a triangle may end on the triangle's
// third square. `avoid` is never a last step. 255 when none or the solve
// stops; the walk's first step goes to firstStep when given and a square is
// found. The caller's visited list is left as it is.
std::uint8_t ProbeSquareReachCached(const TChessboard* board, int steps, int square, const TSquareProbeMap* map,
                                    const TVisitedSquares& visited, int avoid, std::uint8_t* firstStep = nullptr);

// Every cache of every problem.
extern TCriticalSection g_SquareProbeCacheLock;

// The king-walk probe of a square: (board, file, rank, tracked record,
// candidates out, inconclusive out) -> 1 success, 0 no, other small values.
using TSquareReachProbe = std::uint8_t (*)(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                           TProbeCandidates* candidates, bool* inconclusive);

// The probe variant the context's selector picks: 0 the third, 1 the
// second, 2 or more the first (1, 2 or 3).
int SquareProbeVariantFor(std::uint8_t selector);

// The cache key of the board for the squares A and B (see the definition
// of the key: the White king and at most one Black man left out).
TSquareProbeKey MakeSquareProbeKey(const TChessboard* board, std::uint8_t a, std::uint8_t b);

// Builds the map with the probe variant (1 to 3), sets the tracked
// record's result byte, fills resolved, stores the map in the cache with
// the keeping form and returns out.
TSquareProbeMapRecord* BuildSquareProbeMap(int variant, TChessboard* board, TSquareProbeMapRecord* out,
                                           std::uint8_t* tracked, TResolvedProbeSquares* resolved);
// The form used when the first finds no result and the problem has sort
// indications: their men's squares count as successes; replacing store.
TSquareProbeMapRecord* BuildSquareProbeMapWithIndications(int variant, TChessboard* board, TSquareProbeMapRecord* out,
                                                          std::uint8_t* tracked, TResolvedProbeSquares* resolved);

// The same with any probe, for tests.
TSquareProbeMapRecord* BuildSquareProbeMapWith(TSquareReachProbe probe, bool withIndications, TChessboard* board,
                                               TSquareProbeMapRecord* out, std::uint8_t* tracked,
                                               TResolvedProbeSquares* resolved);

// The entry of the board's class, or null; a king square not yet known to
// the entry is added to it (its routes looked up).
std::shared_ptr<TSquareProbeMap> FindSquareProbeMapInCache(TSquareProbeCache& cache, TChessboard* board, std::uint8_t a,
                                                           std::uint8_t b);

// The entry, built and stored when absent; null when the build gives no
// result.
std::shared_ptr<TSquareProbeMap> GetSquareProbeMapCached(TSquareProbeCache& cache, TChessboard* board, std::uint8_t a,
                                                         std::uint8_t b);

// Keeping form: writes only when the key is absent or its entry is marked
// for rebuilding; the replacing form always writes.
enum class TProbeStore : std::uint8_t { kKeeping, kReplacing };
void StoreSquareProbeMapInCache(TSquareProbeCache& cache, TChessboard* board, const std::int8_t* map, std::uint8_t a,
                                std::uint8_t b, std::uint8_t c, const TResolvedProbeSquares& resolved,
                                TProbeStore form);
