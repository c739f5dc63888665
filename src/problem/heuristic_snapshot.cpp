/*
 * Passes data from one part of a solve to another in three independent ways. KeepHeuristicState
 * decides under a global lock whether a board's settings replace the stored snapshot and leaves
 * the copying to CaptureHeuristicState. KeepPositionForRestore collects positions that
 * RestorePositionsToTempRegister later puts into the temporary register. The cost functions
 * forward to TSolvedPositionCosts, which does its own locking. Kept positions and costs belong to
 * the state FindSolveState returns; when that is null, these functions do nothing or report a
 * miss.
 */
#include "problem/heuristic_snapshot.h"

#include <atomic>
#include <mutex>
#include <new>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "platform/critical_section_guard.h"
#include "problem/chess_problem.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_cleanup.h"

namespace {

constexpr std::uint32_t SNAPSHOT_LOCK_SPIN_COUNT = 2000;
constexpr std::int8_t LEVEL_EMPTY = 0;
constexpr std::int8_t LEVEL_SOLVE = 1;
constexpr std::int8_t LEVEL_ANALYSIS = -1;
constexpr int UNBLOCK_ENTRIES = 8;

// Shared by the solves of the whole process and atomic because several threads may count at once.
// Relaxed order is enough, since no other data is published through it.
std::atomic<std::uint64_t> g_ullCostAllocationFailures{0};

// Copies the squares into an array, which a map can own and order by value; the caller must pass
// 64 readable bytes.
TSolvedPositionCosts::TSquares SquaresOf(const std::uint8_t* squares) {
  TSolvedPositionCosts::TSquares key;
  std::memcpy(key.data(), squares, key.size());
  return key;
}

}  // namespace

TCriticalSection g_HeuristicSnapshotLock(SNAPSHOT_LOCK_SPIN_COUNT);

// Overwrites the snapshot in place, from the board first, then the problem, then the search
// context. When the problem or the context is absent, its fields keep what the snapshot held
// before, which is the defaults only for a fresh one.
void CaptureHeuristicState(THeuristicSnapshot* snapshot, const TChessboard* board, bool analysis) {
  THeuristicSnapshot& s = *snapshot;
  std::memcpy(s.m_ucSquares, board->m_ucSquares, sizeof s.m_ucSquares);
  s.m_cLevel = analysis ? LEVEL_ANALYSIS : LEVEL_SOLVE;
  s.m_uHeuristics = board->m_uiSpecialHeuristics;
  s.m_iHeuristicsKey = board->m_iHeuristicsKey;
  if (const TChessProblem* problem = ProblemOf(board)) {
    s.m_ucKeyLine = problem->m_nKeyLine;
    s.m_usKeyDiagonal = problem->m_shKeyDiagonal;
    s.m_bSafeMode = problem->m_bSafeMode;
    s.m_shQuickerMateDepth = problem->m_shQuickerMateDepth;
  }
  // The settings below are all reached through the context, so a board without one yields just its
  // squares, level, heuristics word and key, and the problem's fields.
  if (board->m_pSearchContext == nullptr) return;
  const TSearchStatePlain& c = board->m_pSearchContext->m_State.m_Plain;
  s.m_bDontLetKingMoveStrict = c.m_Heuristics->m_bDontLetKingMoveStrict;
  s.m_bDontLetKingMoveAllowExceptions = c.m_Heuristics->m_bDontLetKingMoveAllowExceptions;
  s.m_bAssertSurroundedStrict = c.m_Heuristics->m_bAssertSurroundedStrict;
  s.m_cKeepNearCornerDistance = c.m_Heuristics->m_cKeepNearCornerDistance;
  s.m_ucUnblockCount = c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  // Runs over all eight entries rather than up to the count, so that a snapshot taken again keeps
  // no squares of the earlier capture. With a count of 3, entries 0 to 2 are copied and 3 to 7
  // become NO_SQUARE.
  for (int i = 0; i < UNBLOCK_ENTRIES; ++i) {
    const bool used = i < c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
    s.m_ucUnblockSquares[i] = used ? c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i] : NO_SQUARE;
    s.m_ucUnblockRootSquares[i] = used ? c.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedRootSquares[i] : NO_SQUARE;
  }
  s.m_bExtEdgeStrict = c.m_Heuristics->m_bExtEdgeStrict;
  s.m_bRelaxEdgeAfterCapture = c.m_Heuristics->m_bRelaxEdgeAfterCapture;
  s.m_ucKeyWhiteFigureSquare = c.m_Heuristics->m_ucKeyWhiteFigureSquare;
  s.m_usDeferCheckMoves = c.m_Heuristics->m_usDeferCheckMoves;
  s.m_usDeferCheckFromPly = c.m_HeuristicLine.m_EdgeChecks.m_usDeferCheckFromPly;
  s.m_ucRelaxOnCapturedFigures = c.m_Heuristics->m_ucRelaxOnCapturedFigures;
  s.m_bRelaxOnCapturedPawnsToo = c.m_Heuristics->m_bRelaxOnCapturedPawnsToo;
  s.m_bRelaxOnAdvancedPawn = c.m_Heuristics->m_bRelaxOnAdvancedPawn;
  s.m_bRelaxForExtEdgeOnly = c.m_Heuristics->m_bRelaxForExtEdgeOnly;
  s.m_bSkipDeferCheckIfNoBalanceChange = c.m_Heuristics->m_bSkipDeferCheckIfNoBalanceChange;
  s.m_bAutoDynamicRelaxation = c.m_Heuristics->m_bAutoDynamicRelaxation;
  s.m_bEdgeInclCorner = c.m_Heuristics->m_bEdgeInclCorner;
  s.m_ucDontLoseFiguresPawns = c.m_Heuristics->m_ucDontLoseFiguresPawns;
  s.m_bRelaxEdgeAfterCaptureWider = c.m_Heuristics->m_bRelaxEdgeAfterCaptureWider;
  s.m_bLetRelaxHeuristics = c.m_Heuristics->m_bLetRelaxHeuristics;
  s.m_bHeuristicsFallback = c.m_Heuristics->m_bHeuristicsFallback;
  s.m_bRunPass2 = c.m_Heuristics->m_bRunPass2;
  s.m_bApplyDLFUDynamically = c.m_Heuristics->m_bApplyDLFUDynamically;
  s.m_bDontLetPromotedStrict = c.m_Heuristics->m_bDontLetPromotedStrict;
  s.m_cForcedMateLevel = c.m_ForcedMate->m_cForcedMateLevel;
  s.m_ucForcedMateRelaxCount = c.m_ForcedMate->m_ucForcedMateRelaxCount;
  s.m_bForcedMateKingZoneCaptures = c.m_ForcedMate->m_bForcedMateKingZoneCaptures;
  s.m_cForcedMateWithOtherHeuristics = c.m_ForcedMate->m_cForcedMateWithOtherHeuristics;
  s.m_bForcedMateCycleTwice = c.m_ForcedMate->m_bForcedMateCycleTwice;
  s.m_bForcedMateInitialEdgePass = c.m_ForcedMate->m_bForcedMateInitialEdgePass;
  s.m_bKeepEdgeAfterQueenPromotion = c.m_Heuristics->m_bKeepEdgeAfterQueenPromotion;
  s.m_ucMainDiagonalBlackPiece = c.m_Heuristics->m_ucMainDiagonalBlackPiece;
  s.m_ucSaveQueenRookMode = c.m_Heuristics->m_ucSaveQueenRookMode;
  s.m_bSaveQueenRookDynamic = c.m_Heuristics->m_bSaveQueenRookDynamic;
  s.m_bSeaSnakeManualSquares = c.m_Heuristics->m_bSeaSnakeManualSquares;
  // The squares come from the heuristic line's state, not from the settings in m_Heuristics that
  // supply the manual flag above.
  const TSeaSnakeData& snake = c.m_HeuristicLine.m_SeaSnakeLine->m_SeaSnake;
  s.m_cSeaSnakePendulumSquare2 = snake.m_cPendulumSquare2;
  s.m_cSeaSnakePendulumSquare1 = snake.m_cPendulumSquare1;
  s.m_cSeaSnakeApproachSquare = snake.m_cApproachSquare;
  s.m_ucSeaSnakeTurnBackSquare = snake.m_ucTurnBackSquare;
  s.m_LayerSlots = c.m_LayerSlots;
}

void KeepHeuristicState(TChessProblem* problem, const TChessboard* board) {
  // Held over both the comparison and the capture, so that a second root thread compares against a
  // finished snapshot and not a half-written one.
  TCriticalSectionGuard lock(g_HeuristicSnapshotLock, true);
  // Step 1: an analysis ranks above a solve
  const bool analysis = problem->m_bPositionAnalysis != 0;
  const std::int8_t level = analysis ? LEVEL_ANALYSIS : LEVEL_SOLVE;
  // Step 2: take the state when nothing is kept, the level is higher, or the same level shows another position
  // A problem searched without a solve's memory keeps none.
  THeuristicSnapshot* stored = problem->m_HeuristicSnapshot.get();
  if (stored == nullptr) return;
  // The empty level needs its own test because an analysis, at -1, is not above the 0 of an unused
  // snapshot. After that the numbers decide: a solve (1) overwrites an analysis (-1), but an
  // analysis does not overwrite a solve. At equal level and with equal squares the first capture
  // stays, even if the settings have changed since.
  const bool take = stored->m_cLevel == LEVEL_EMPTY || level > stored->m_cLevel ||
                    (level == stored->m_cLevel &&
                     std::memcmp(stored->m_ucSquares, board->m_ucSquares, sizeof stored->m_ucSquares) != 0);
  if (take) CaptureHeuristicState(stored, board, analysis);
}

// Builds the entry before taking the lock, so the lock covers the insertion alone.
// ComparePositionKeys also looks at the plies, so the same squares with 3 and with 5 plies are two
// different positions.
void KeepPositionForRestore(TChessProblem* problem, const std::uint8_t* squares, std::uint16_t plies) {
  TKeptPosition position;
  std::memcpy(position.m_ucSquares, squares, sizeof position.m_ucSquares);
  position.m_usPlies = plies;
  if (TProblemSolveState* solve = FindSolveState(problem)) {
    std::lock_guard lock(solve->m_csKeptPositions);
    solve->m_setKeptPositions.insert(position);
  }
}

// Walks the kept positions without taking m_csKeptPositions, so it must run when no thread is
// still adding to them.
void RestorePositionsToTempRegister(TChessProblem* problem, TChessboard* board) {
  const TProblemSolveState* solve = FindSolveState(problem);
  if (solve == nullptr || solve->m_setKeptPositions.empty()) return;
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(problem);
  // One working copy serves all positions: only its squares are exchanged, its other fields stay
  // those of the caller's board, and the caller's board is not changed.
  TChessboard copy = *board;
  for (const TKeptPosition& position : solve->m_setKeptPositions) {
    std::memcpy(copy.m_ucSquares, position.m_ucSquares, sizeof copy.m_ucSquares);
    // Room is tested anew for each position. A full register gets one clean-up and a second test;
    // if there is still no room, this position is left out and the loop goes on with the next,
    // which may clean up again. With capacity 0 a clean-up could gain nothing, so none is tried.
    if (reg.HasRoomForMainStore()) {
      reg.Insert(position.m_usPlies, &copy, true);
    } else if (reg.m_Quota.m_uiCapacity != 0) {
      EmptySomeDataWhenRegisterFull(&reg, false);
      if (reg.HasRoomForMainStore()) reg.Insert(position.m_usPlies, &copy, true);
    }
  }
}

void TSolvedPositionCosts::Record(std::uint32_t shWord, std::int32_t heuristicsKey, const std::uint8_t* squares,
                                  std::int64_t nodes) {
  std::unique_lock lock(m_Lock);
  // Creates the inner map and the entry as needed. For shWord 5 and heuristicsKey -1 the pair key
  // is 0xFFFFFFFF00000005. If memory runs out after the inner map is made, the pair stays without
  // this position, and Lookup treats that as a miss.
  m_mapCosts[HeuristicPairKey(shWord, heuristicsKey)][SquaresOf(squares)] = nodes;
}

bool TSolvedPositionCosts::Lookup(std::uint32_t shWord, std::int32_t heuristicsKey, const std::uint8_t* squares,
                                  std::int64_t& nodes) const {
  std::shared_lock lock(m_Lock);
  // Uses find instead of the index operator, which would insert a missing pair and so modify the
  // map under a lock that other readers share. On a miss nodes keeps the caller's value.
  const auto pair = m_mapCosts.find(HeuristicPairKey(shWord, heuristicsKey));
  if (pair == m_mapCosts.end()) return false;
  const auto position = pair->second.find(SquaresOf(squares));
  if (position == pair->second.end()) return false;
  nodes = position->second;
  return true;
}

void TSolvedPositionCosts::Clear() {
  std::unique_lock lock(m_Lock);
  m_mapCosts.clear();
}

std::size_t TSolvedPositionCosts::PairCount() const {
  std::shared_lock lock(m_Lock);
  return m_mapCosts.size();
}

std::size_t TSolvedPositionCosts::PositionCount() const {
  std::shared_lock lock(m_Lock);
  std::size_t count = 0;
  // A position recorded under two heuristic pairs counts twice, as each pair has its own inner
  // map.
  for (const auto& [pair, positions] : m_mapCosts) count += positions.size();
  return count;
}

void RecordSolvedPositionCost(TChessProblem* problem, std::uint16_t /*plies*/, const TChessboard* board,
                              std::uint32_t shWord, std::int32_t heuristicsKey, std::int64_t nodes) {
  // Step 1: a position solved without nodes costs nothing
  if (nodes == 0) return;
  // Steps 2 and 3: record the cost under the position's heuristics; one that finds no memory is counted and dropped
  TProblemSolveState* solve = FindSolveState(problem);
  if (solve == nullptr) return;
  // No exception of the recording gets out into the search; the map's lock is released as the
  // stack unwinds, before a handler runs.
  try {
    solve->m_mapSolvedPositionCosts.Record(shWord, heuristicsKey, board->m_ucSquares, nodes);
  } catch (const std::bad_alloc&) {
    g_ullCostAllocationFailures.fetch_add(1, std::memory_order_relaxed);
  } catch (...) {
    // The cost is only a saving; the search goes on without it.
  }
}

bool FindSolvedPositionCost(const TChessProblem* problem, const TChessboard* board, std::uint32_t shWord,
                            std::int32_t heuristicsKey, std::int64_t& nodes) {
  const TProblemSolveState* solve = FindSolveState(problem);
  // The null test comes first and guards the call; in that case too the result is false and nodes
  // is left alone.
  return solve != nullptr && solve->m_mapSolvedPositionCosts.Lookup(shWord, heuristicsKey, board->m_ucSquares, nodes);
}

void ClearSolvedPositionCosts(TChessProblem* problem) {
  if (TProblemSolveState* solve = FindSolveState(problem)) solve->m_mapSolvedPositionCosts.Clear();
}

std::uint64_t SolvedPositionCostAllocationFailures() {
  return g_ullCostAllocationFailures.load(std::memory_order_relaxed);
}
