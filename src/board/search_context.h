#pragma once
// TSearchContext: the per-thread working memory of the search. It owns the
// stack of child boards on which moves are made and the search state shared
// by every node of the thread. A context belongs to one thread; a board
// handed to another thread gets a clone (CopyChessboard).

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "board/chessboard.h"
#include "board/layer_state_slot.h"
#include "board/move.h"
#include "board/sea_snake_data.h"
#include "board/search_hook_set.h"
#include "board/short_square_list.h"
#include "board/zugzwang_triangle_pattern.h"

inline constexpr int NODE_STACK_SIZE = 600;  // bounds a line to 599 plies
inline constexpr int OVERFLOW_SLOTS = 17;
inline constexpr std::uint16_t OVERFLOW_NOT_IN_USE = 0xFFFF;

class TSolveControl;  // solve_control.h

// The registry of a search context holds the multithreading levels its
// search opens under this base; the threading code above derives them.
struct TMultithreadingLevel {};

// One small record of the kept-blocked bookkeeping (appended by other subsystems).
struct TSearchStateRecord {
  std::uint32_t m_uiA;
  std::uint32_t m_uiB;
};

// The part of the search state that is copied as one block.
struct TSearchStatePlain {
  TChessboard* m_pOwnerNode;
  TChessboard* m_pRootNode;
  std::uint16_t m_usOverflowSlot;
  std::int16_t m_shSlotId;
  std::uint8_t m_ucWorkersPerLevel;

  // The records of the layers above the kernel: the heuristic parameters
  // (heuristics/heuristic_parameters.h) and the forced-mate state
  // (forcedmate/forced_mate_state.h).
  TLayerStateSlot m_HeuristicsSlot;
  TLayerStateSlot m_ForcedMateSlot;

  // Parameters of the special heuristics not yet in the heuristics record.
  bool m_bDontLetKingMoveStrict;
  bool m_bDontLetKingMoveAllowExceptions;
  bool m_bExtEdgeStrict;
  bool m_bAssertSurroundedStrict;
  std::int8_t m_cKeepNearCornerDistance;
  std::uint8_t m_ucRelaxOnCapturedFigures;
  bool m_bRelaxOnCapturedPawnsToo;
  bool m_bRelaxForExtEdgeOnly;
  bool m_bRelaxOnAdvancedPawn;
  bool m_bSkipDeferCheckIfNoBalanceChange;
  bool m_bAutoDynamicRelaxation;
  bool m_bRelaxEdgeAfterCapture;
  bool m_bRelaxEdgeAfterCaptureWider;
  bool m_bKeepEdgeAfterQueenPromotion;
  std::uint16_t m_usDeferCheckMoves;
  std::uint16_t m_usDeferCheckFromPly;
  bool m_bEdgeInclCorner;
  std::uint8_t m_ucDontLoseFiguresPawns;
  std::uint8_t m_ucMainDiagonalBlackPiece;
  std::uint8_t m_ucKeySquare;  // above 63: none
  std::uint8_t m_ucKeyWhiteFigureSquare;
  std::uint8_t m_ucKeyWhiteFigurePinnedSquare;
  bool m_bKeyWhiteFigureIsRook;
  std::uint8_t m_ucKeyWhiteFigureRookMode;
  std::uint8_t m_ucSaveQueenRookMode;
  bool m_bSaveQueenRookDynamic;
  std::uint16_t m_usSaveFigureMark;
  std::uint8_t m_ucPromotionSeen;
  bool m_bDontLetPromotedStrict;
  bool m_bApplyDLFUDynamically;
  // Forced-mate settings that the kernel, the candidates and the search read.
  std::int8_t m_cForcedMateLevel;
  std::int8_t m_cForcedMateWithOtherHeuristics;
  bool m_bForcedMateCycleTwice;
  bool m_bForcedMateInitialEdgePass;
  std::uint8_t m_ucForcedMateRelaxCount;
  bool m_bForcedMateKingZoneCaptures;
  // The Black figure last found able to move by the mobility probes.
  std::uint8_t m_ucMovableBlackFigureSquare;
  // Pass switches of a solve: relaxation of the heuristics, the fallback of
  // the heuristics, and the pass without heuristics.
  bool m_bLetRelaxHeuristics;
  bool m_bHeuristicsFallback;
  bool m_bRunPass2;
  // The SH_ word of the root's current pass, and a block on the root's
  // suggestion of another thread count.
  std::uint32_t m_uPassHeuristics;
  bool m_bBlockThreadSuggestion;
  std::uint8_t m_ucCaptureKnightState;
  bool m_bRegisterProbeSearch;

  // Kept-blocked list bookkeeping of SH_DONTLETFIGUREUNBLOCK.
  std::uint8_t m_ucKeptBlockedCount;
  std::uint8_t m_ucKeptBlockedListedSquares[8];
  std::uint8_t m_ucKeptBlockedRootSquares[8];
  bool m_bKeptBlockedEffective;
  bool m_bKeptBlockedPawnsAllowed;
  bool m_bKeptBlockedSetAtRoot;
  std::uint8_t m_ucKeptBlockedCountByKind[4];  // listed queens, rooks, bishops, knights when set up
  std::uint16_t m_usKeptBlockedStartPlies;
  TShortSquareList m_DynamicKeptBlockedList;

  // Single-queen-mate pattern.
  std::uint32_t m_uiSingleQueenMateSquares;
  std::uint8_t m_ucSingleQueenMateIndex;
  std::int8_t m_cSingleQueenMateVariant;

  // SH_SEASNAKE: the pattern record and its lists.
  TSeaSnakeData m_SeaSnake;
  TSeaSnakeLists m_SeaSnakeLists;
  // The root may look for a sea snake among White's first moves (the
  // heuristics dialog's check box); the record's squares were entered by
  // hand and are not to be worked out again.
  bool m_bSeaSnakeAllowed;
  bool m_bSeaSnakeManualSquares;

  // SH_ZUGZWANGTRIANGLES: the switch and the pattern.
  bool m_bZugzwangTrianglesOn;
  TZugzwangTrianglePattern m_ZugzwangTriangles;

  std::int8_t m_cZugzwangQueenSquare;
  std::int8_t m_cZugzwangRookSquare;
  std::int8_t m_cGoalSquare;
  TMove m_GoalFirstMove;
  TMove m_FoundWhiteMove;
  std::uint8_t m_ucTrackedPiece[6];
  std::uint8_t m_ucHeuristicTable[64];  // filled with 0xFE

  // The White candidate list the candidate filter keeps for its reply tests.
  std::uint8_t m_ucStoredWhiteMoveCount;
  TMove* m_pStoredWhiteMoves;

  std::uint8_t m_ucKingAvoidSquares[64];  // a line of the queen tempo search may cover any square
  std::uint8_t m_ucKingAvoidCount;
  // Free squares next to the Black king, as ListBlackKingFlightSquares found them.
  std::uint8_t m_ucBlackKingFlightSquares[8];
  TShortSquareList m_SquareLists[7];

  std::int16_t m_shBlockBlackPawnsPly;
  // Quicker-mate probes (the probe family of the short solvers): how many
  // run on this thread, and the tolerance in moves by which the outermost
  // probe's horizon lies beyond the current node's; a node with r plies
  // left accepts a register mate of up to r + 2 x tolerance plies and then
  // sets the used flag.
  std::uint8_t m_ucQuickerMateNesting;
  std::uint16_t m_usQuickerMateRegisterMoves;
  // Moves by which the running probe limit lies below the probing boards'
  // plies, summed over the nested probes.
  std::uint16_t m_usQuickerMateMovesCut;
  bool m_bQuickerMateToleranceUsed;
  std::uint16_t m_usQuickerMateRootPlies;  // plies of the outermost probe's board
  TChessboard* m_pQuickerMateRootBoard;    // the outermost probe's board
  bool m_bRookPawnPattern;                 // set by the candidate filter
  std::uint8_t m_ucDoubtfulCheckNesting;   // per-reply heuristic checks running
  bool m_bQueenLineProbeActive;            // the queen-line early test runs its searches
  // The queen-line test's record: the queen's square and the plies of the
  // board it marked (255 none), and the threat depth found plus one.
  std::uint8_t m_ucQueenLineMarkSquare;
  std::uint16_t m_usQueenLineMarkPlies;
  std::uint8_t m_ucZugzwangThreatPlies;
  // Plies the one-move evaluation of a White candidate allows the quicker-mate
  // probe of the positions after it (0xFFFF: no bound).
  std::uint16_t m_usEvaluationProbeDepth;
  // Positions this thread's nodes visited; every node raises it together
  // with the solve's shared count, so that a probe can take back exactly its
  // own positions from the shared count.
  std::uint64_t m_ullOwnPositionCount;
  // The same for the proof-node count of the light nodes: what this
  // thread's nodes added to it, less what they took back.
  std::uint64_t m_ullOwnProofCount;
  // Raised for each leave a scheduler level told this thread's worker; no
  // verdict is stored while it is non-zero.
  std::uint8_t m_ucStoppedByScheduler;
  // Non-zero while the White candidate filter runs on this thread.
  std::uint8_t m_ucCandidateFilterNesting;
  // Squares the node generator marks: a Black reply from one of them ends
  // the king-walk mate test with success.
  TShortSquareList m_SpecialSquares;
  // Which king-walk probe builds square probe maps: 0 the third, 1 the
  // second, 2 or more the first.
  std::uint8_t m_ucSquareProbeVariant;
  // The key White figure's current square during a light search (255
  // none), kept while SH_KEYWHITEFIGURE names a figure.
  std::uint8_t m_ucKeyWhiteFigureNow;
  std::uint8_t m_ucShortMateNesting;
  TChessboard* m_pShortMateRoot;  // board of the outermost SearchShortMateIteratively run
  bool m_bKeyFigureTestRunning;
  std::uint8_t m_ucPauseByte;
  std::uint8_t m_ucRegisterStoresForbidden;  // non-zero: no temporary-register stores

  // The generic mate search node.
  // The reason the moves log prints after a doubtful answer: an SH_ bit, or
  // -1 for a register answer (0 after a register's no-mate answer).
  std::int32_t m_iDecidingHeuristic;
  // A mate took the man Black had just promoted, on its square: the other
  // promotion kinds of that pawn move need no search.
  bool m_bSkipOtherPromotions;
  TMove m_uZugzwangMatingMove;        // the mating move under SH_ZUGZWANGTRIANGLES
  std::int8_t m_cQueenLineSquare;     // -1 none
  std::uint8_t m_ucEdgeFirstNesting;  // edge-first runs of the Black half
  bool m_bTryDontLetFigureUnblockFirst;
  TMove m_MatingMove;  // the White move last proven to mate in this context
  TMove m_QueenLineKeyMove;
  TMove m_CurrentRootMove;  // the root move whose line this thread searches
  std::uint64_t m_ullLastProgressTick;

  // The search raised the stop state for its own slot; the worker that ran
  // it lowers the state again once the search has ended.
  bool m_bSelfStopRequested;
  // The thread's last poll told its line to unwind for a manual-control
  // request above it. Until a node of the line polls again and goes on, what
  // the unwound searches answer proves nothing, even when another thread has
  // served the request meanwhile.
  bool m_bUnwindingForRequest;
  // The node hands nothing off while a forked search runs on the thread
  // (-1: none), while a Black-reply scorer's search runs, and opens no
  // scheduler level while scheduling is off for the thread.
  std::int16_t m_shForkGuard;
  bool m_bInScorerSearch;
  bool m_bSchedulerOff;

  // Per-ply arrays, index = plies remaining.
  std::uint8_t m_ucPlyReportedMoveIndex[NODE_STACK_SIZE];
  std::uint8_t m_ucPlyMoveIndex[NODE_STACK_SIZE];
  std::uint8_t m_ucPlyMoveCount[NODE_STACK_SIZE];
  TMove* m_pPlyMoveList[NODE_STACK_SIZE];
  std::uint16_t m_usPlyMaxValues[NODE_STACK_SIZE];

  // The moves log: the file (null until a line needs it), the slot it was
  // opened for, and whether it was inherited from the context this one was
  // cloned from (non-zero: that context closes it).
  std::uint16_t m_usSharedLogFile;
  std::FILE* m_pMovesLogFile;
  std::int32_t m_nMovesLogSlot;
  // Relaxation steps applied since the heuristics were chosen ("1a", "1b").
  std::uint8_t m_ucRelaxCount;

  // Lists filled by the root preparation.
  std::uint8_t m_ucPosTypeMenSquares[64];
  std::uint8_t m_ucPosTypeMenCount;
  std::uint8_t m_ucBlockedPawnSquares[64];
  std::uint8_t m_ucBlockedPawnCount;
  // Special-rules mode 3 restrictions of White's play.
  std::uint8_t m_ucForbiddenTargetSquares[23];
  std::uint8_t m_ucForbiddenTargetCount;
  std::uint8_t m_ucForbiddenPathSquares[64];
  std::uint8_t m_ucForbiddenPathCount;

  // Captured men of the line, indexed by the capture counters of the play flags.
  std::uint8_t m_ucBlackCaptureSquares[4];
  std::uint8_t m_ucBlackCapturedCodes[4];
  std::uint8_t m_ucWhiteCaptureSquares[4];
  std::uint8_t m_ucWhiteCapturedCodes[4];
};

// The pause byte of a scheduler level's worker (0 run, 1 pause, 2 leave) is
// written by the level's thread while the worker reads it.
inline std::uint8_t LoadPauseByte(const TSearchStatePlain& st) {
  return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(st.m_ucPauseByte)).load(std::memory_order_acquire);
}
inline void StorePauseByte(TSearchStatePlain& st, std::uint8_t value) {
  std::atomic_ref<std::uint8_t>(st.m_ucPauseByte).store(value, std::memory_order_release);
}

struct TSearchStateLists;  // search_state_lists.h: the growable lists, the level registry, the lock

struct TSearchState {
  // Owned; kept apart so that the kernel's hot code, which reads only the
  // plain block, does not carry the container headers.
  TSearchStateLists* m_pLists = nullptr;
  TSearchStatePlain m_Plain{};

  TSearchStatePlain* operator->() { return &m_Plain; }
  const TSearchStatePlain* operator->() const { return &m_Plain; }
};

struct TSearchContext {
  TChessboard* m_pNodeStack = nullptr;  // owned, NODE_STACK_SIZE boards
  TSearchState m_State;
  TChessboard* m_pOverflowBoards = nullptr;  // owned, OVERFLOW_SLOTS boards
  // The solve this context searches for (null outside a solve) and the
  // routines of the modules above the kernel; a clone shares both.
  TSolveControl* m_pSolveControl = nullptr;
  TSearchHooks m_Hooks;
  // A multithreading-level worker's context: the context of the node that
  // handed its moves over (null elsewhere). The progress display follows
  // these links to the thread the worker searches for.
  const TSearchContext* m_pParentContext = nullptr;
  // While a worker thread runs on the context, its visited positions reach
  // the solve's shared count in batches, so that the threads do not fight
  // over the count's cache line: the positions not yet handed over, and
  // whether batching is on. A clone starts with none.
  std::uint32_t m_uUnflushedPositions = 0;
  bool m_bBatchesPositions = false;

  TSearchContext() = default;
  TSearchContext(const TSearchContext&) = delete;
  TSearchContext& operator=(const TSearchContext&) = delete;
  ~TSearchContext();

  // The slot on which the child of a node with `pliesLeft` plies is made.
  TChessboard* ChildSlot(int pliesLeft) {
    const std::uint16_t overflow = m_State->m_usOverflowSlot;
    if (overflow != OVERFLOW_NOT_IN_USE && pliesLeft <= overflow) return &m_pOverflowBoards[overflow];
    return &m_pNodeStack[pliesLeft];
  }
};

// Allocates a context owned by `owner` (root board := owner; the caller sets
// m_pOwnerNode). Throws std::runtime_error "Cannot allocate memory".
TSearchContext* AllocateSearchContext(TChessboard* owner);
// A new context for `owner` with a copy of the source's node stack and state.
TSearchContext* CloneSearchContext(const TSearchContext* source, TChessboard* owner);

void InitSearchState(TSearchState& state);
void DestroySearchState(TSearchState& state);
TSearchState& CopySearchState(TSearchState& destination, const TSearchState& source);
void CopyConstructSearchState(TSearchState& destination, const TSearchState& source);
void ResetPerPlyArrays(TSearchState& state);
// The per-solve fields of the context to their defaults (the per-ply
// arrays, the heuristic parameters); the owner and root pointers are kept
// only with keepLinePointers.
void ResetSolverState(TSearchState& state, int keepLinePointers);

// The level registered under the smallest key strictly greater than `key`.
TMultithreadingLevel* FindMultithreadingLevel(const TSearchState& state, std::uint16_t key);

// The search state of a board's thread; the board must have a context.
inline TSearchStatePlain& StateOf(const TChessboard* board) { return board->m_pSearchContext->m_State.m_Plain; }

// Child slot of a board, by the rule above; the board must have a context.
inline TChessboard* ChildSlotOf(const TChessboard* board) {
  return board->m_pSearchContext->ChildSlot(board->m_usPliesLeft);
}
