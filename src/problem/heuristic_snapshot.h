#pragma once
// Records through which one part of a solve hands knowledge to a later one:
// the heuristic snapshot (the special-heuristic settings the root of a solve
// started with, for a later position or defence analysis and the heuristics
// dialog), the kept positions (put back into an emptied temporary register
// for the second pass of a two-pass solve) and the solved-position costs
// (the nodes a solved position cost, counted again instead of searched).

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <shared_mutex>

#include "board/layer_state_slot.h"
#include "platform/critical_section.h"

struct TChessboard;
struct TChessProblem;

// The special-heuristic settings of a board, its context and its problem.
struct THeuristicSnapshot {
  std::uint8_t m_ucSquares[64] = {};
  std::int8_t m_cLevel = 0;  // 0 empty; 1 taken by a solve; -1 by a position analysis
  std::uint32_t m_uHeuristics = 0;
  std::int32_t m_iHeuristicsKey = 0;
  // King-move flags.
  bool m_bDontLetKingMoveStrict = false;
  bool m_bDontLetKingMoveAllowExceptions = false;
  bool m_bAssertSurroundedStrict = false;
  std::int8_t m_cKeepNearCornerDistance = 0;
  // Men that must not unblock: squares in the context and at the root (255 empty).
  std::uint8_t m_ucUnblockCount = 0;
  std::uint8_t m_ucUnblockSquares[8] = {};
  std::uint8_t m_ucUnblockRootSquares[8] = {};
  // Edge settings.
  bool m_bExtEdgeStrict = false;
  bool m_bRelaxEdgeAfterCapture = false;
  std::uint8_t m_ucKeyWhiteFigureSquare = 255;
  std::uint8_t m_ucKeyLine = 255;         // the problem's m_nKeyLine
  std::uint16_t m_usKeyDiagonal = 65535;  // the problem's m_shKeyDiagonal
  // Deferred checks.
  std::uint16_t m_usDeferCheckMoves = 0;
  std::uint16_t m_usDeferCheckFromPly = 0;
  // Relaxation flags.
  std::uint8_t m_ucRelaxOnCapturedFigures = 0;
  bool m_bRelaxOnCapturedPawnsToo = false;
  bool m_bRelaxOnAdvancedPawn = false;
  bool m_bRelaxForExtEdgeOnly = false;
  bool m_bSkipDeferCheckIfNoBalanceChange = false;
  bool m_bAutoDynamicRelaxation = false;
  // Edge and loss flags.
  bool m_bEdgeInclCorner = false;
  std::uint8_t m_ucDontLoseFiguresPawns = 0;
  bool m_bRelaxEdgeAfterCaptureWider = false;
  // Pass flags.
  bool m_bLetRelaxHeuristics = false;
  bool m_bHeuristicsFallback = false;
  bool m_bRunPass2 = false;
  bool m_bApplyDLFUDynamically = false;
  bool m_bDontLetPromotedStrict = false;
  // Forced-mate settings.
  std::int8_t m_cForcedMateLevel = 0;
  std::uint8_t m_ucForcedMateRelaxCount = 0;
  bool m_bForcedMateKingZoneCaptures = false;
  std::int8_t m_cForcedMateWithOtherHeuristics = 0;
  bool m_bForcedMateCycleTwice = false;
  bool m_bForcedMateInitialEdgePass = false;
  // Further settings.
  bool m_bKeepEdgeAfterQueenPromotion = false;
  std::uint8_t m_ucMainDiagonalBlackPiece = 255;
  std::uint8_t m_ucSaveQueenRookMode = 0;
  bool m_bSaveQueenRookDynamic = false;
  // The sea snake's squares as the heuristics dialog took them by hand: a
  // fresh context's choice would work out its own.
  bool m_bSeaSnakeManualSquares = false;
  std::int8_t m_cSeaSnakePendulumSquare2 = -1;
  std::int8_t m_cSeaSnakePendulumSquare1 = -1;
  std::int8_t m_cSeaSnakeApproachSquare = -1;
  std::uint8_t m_ucSeaSnakeTurnBackSquare = 255;
  // The records of the layers above the kernel, as their slots held them.
  TLayerSlots m_LayerSlots{};
  // Of the problem.
  std::uint8_t m_bSafeMode = 0;
  std::int16_t m_shQuickerMateDepth = -1;
};

// Serialises KeepHeuristicState across the root threads (spin count 2000).
extern TCriticalSection g_HeuristicSnapshotLock;

// Under g_HeuristicSnapshotLock: takes the problem's snapshot from the board
// when there is none, when the new level (-1 under position analysis, else
// 1) is higher than the stored one (a solve replaces an analysis' snapshot),
// or when the levels are equal and the squares differ.
void KeepHeuristicState(TChessProblem* problem, const TChessboard* board);
// Fills the snapshot from the board, its context and its problem; level -1
// for an analysis, else 1. Unblock entries beyond the count become 255.
void CaptureHeuristicState(THeuristicSnapshot* snapshot, const TChessboard* board, bool analysis);

// A position kept for restoring into the temporary register.
struct TKeptPosition {
  std::uint8_t m_ucSquares[64];
  std::uint16_t m_usPlies;
};

// Squares compared as bytes, then plies.
inline bool ComparePositionKeys(const TKeptPosition& a, const TKeptPosition& b) {
  const int squares = std::memcmp(a.m_ucSquares, b.m_ucSquares, sizeof a.m_ucSquares);
  return squares != 0 ? squares < 0 : a.m_usPlies < b.m_usPlies;
}

struct TKeptPositionLess {
  bool operator()(const TKeptPosition& a, const TKeptPosition& b) const { return ComparePositionKeys(a, b); }
};

// Adds the position to the problem's kept positions unless present. One
// thread at a time fills and reads the set.
void KeepPositionForRestore(TChessProblem* problem, const std::uint8_t* squares, std::uint16_t plies);
// Inserts every kept position, in set order, into the problem's temporary
// register as a mate in its plies: while the register has room, else after
// one clean-up that made room (nothing with capacity 0).
void RestorePositionsToTempRegister(TChessProblem* problem, TChessboard* board);

// (SH_ word, heuristics key) as one key, the heuristics key in the high half.
inline std::uint64_t HeuristicPairKey(std::uint32_t shWord, std::int32_t heuristicsKey) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(heuristicsKey)) << 32) | shWord;
}

// Nodes spent on solved positions: by heuristic pair, then by the 64
// squares. Workers record and look up at once, so the map has a lock; a
// lookup never adds an entry.
class TSolvedPositionCosts {
 public:
  using TSquares = std::array<std::uint8_t, 64>;

  TSolvedPositionCosts() = default;
  TSolvedPositionCosts(const TSolvedPositionCosts&) = delete;
  TSolvedPositionCosts& operator=(const TSolvedPositionCosts&) = delete;

  // The position's cost becomes nodes (a later record replaces an earlier).
  // Throws std::bad_alloc when an entry cannot be made.
  void Record(std::uint32_t shWord, std::int32_t heuristicsKey, const std::uint8_t* squares, std::int64_t nodes);
  // The cost recorded for the position under the pair, if any.
  bool Lookup(std::uint32_t shWord, std::int32_t heuristicsKey, const std::uint8_t* squares, std::int64_t& nodes) const;
  void Clear();
  // Pairs and positions held (for checks and statistics).
  std::size_t PairCount() const;
  std::size_t PositionCount() const;

 private:
  mutable std::shared_mutex m_Lock;
  std::map<std::uint64_t, std::map<TSquares, std::int64_t>> m_mapCosts;
};

// Records the nodes a solved position cost under (shWord, key); plies is not
// used. Nothing for 0 nodes. An allocation failure is counted in
// g_SolvedPositionCostAllocationFailures and ignored, as is any other error.
void RecordSolvedPositionCost(TChessProblem* problem, std::uint16_t plies, const TChessboard* board,
                              std::uint32_t shWord, std::int32_t heuristicsKey, std::int64_t nodes);
// The cost recorded for the board's position under (shWord, key); never
// adds an entry.
bool FindSolvedPositionCost(const TChessProblem* problem, const TChessboard* board, std::uint32_t shWord,
                            std::int32_t heuristicsKey, std::int64_t& nodes);
void ClearSolvedPositionCosts(TChessProblem* problem);

// Failed allocations of RecordSolvedPositionCost, process-wide.
std::uint64_t SolvedPositionCostAllocationFailures();
