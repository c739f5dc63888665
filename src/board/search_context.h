#pragma once
// TSearchContext: the per-thread working memory of the search. It owns the
// stack of child boards on which moves are made and the search state shared
// by every node of the thread. A context belongs to one thread; a board
// handed to another thread gets a clone (CopyChessboard).

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "board/chessboard.h"
#include "board/forced_mate_settings.h"
#include "board/heuristic_line_state.h"
#include "board/heuristic_settings.h"
#include "board/layer_state_slot.h"
#include "board/move.h"
#include "board/moves_log_state.h"
#include "board/owned_record.h"
#include "board/probe_counters.h"
#include "board/root_state.h"
#include "board/search_hook_set.h"
#include "board/search_line.h"
#include "board/thread_control.h"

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

// The part of the search state that is copied as one block: one named
// record per owner (each header says who writes it and who reads it). The
// heuristic and forced-mate settings are the heuristics layer's: every
// other layer reads them through a const reference.
struct TSearchStatePlain {
  TThreadControl m_Thread;
  TProbeCounters m_Counters;
  TOwnedRecord<THeuristicSettings> m_Heuristics;
  TOwnedRecord<TForcedMateSettings> m_ForcedMate;
  TRootState m_Root;
  TMovesLogState m_MovesLog;
  TSearchLine m_Line;
  THeuristicLineState m_HeuristicLine;
  // The records of the layers above the kernel that only they read.
  TLayerSlots m_LayerSlots;
};
static_assert(std::is_trivially_copyable_v<TSearchStatePlain>, "a worker clone takes the state in one copy");
static_assert(sizeof(TSearchStatePlain) == 9464, "the search state grew or shrank: its records say by how much");

// The line's pause word: the scheduler's pause byte (0 run, 1 pause,
// 2 leave) with the root move's answered mark above it, so that every test
// for a leave (2 and up) also sees the mark. Written by other threads while
// the line reads it.
inline std::uint16_t LoadPauseWord(const TSearchStatePlain& st) {
  return std::atomic_ref<std::uint16_t>(const_cast<std::uint16_t&>(st.m_Thread.m_usPauseWord))
      .load(std::memory_order_acquire);
}
// Sets the pause byte; the answered mark stays as it is.
inline void StorePauseByte(TSearchStatePlain& st, std::uint8_t value) {
  std::atomic_ref<std::uint16_t> word(st.m_Thread.m_usPauseWord);
  std::uint16_t old = word.load(std::memory_order_relaxed);
  while (!word.compare_exchange_weak(old, static_cast<std::uint16_t>((old & 0xFF00U) | value),
                                     std::memory_order_release, std::memory_order_relaxed)) {
  }
}
// Sets or clears the mark that another worker answered the line's root move.
inline void MarkRootMoveAnswered(TSearchStatePlain& st, bool answered) {
  std::atomic_ref<std::uint16_t> word(st.m_Thread.m_usPauseWord);
  if (answered)
    word.fetch_or(0x100U, std::memory_order_release);
  else
    word.fetch_and(0x00FFU, std::memory_order_release);
}

// SH_KEEPKINGONTHEEDGE's strict form as the line has it: the settings' value
// unless the search narrowed it for a sub-search.
inline bool IsKingMoveStrict(const TSearchStatePlain& st) {
  const TKingMoveStrictness narrowed = st.m_Line.m_KingMoveStrictness;
  return narrowed == TKingMoveStrictness::AsSet ? st.m_Heuristics->m_bDontLetKingMoveStrict
                                                : narrowed == TKingMoveStrictness::Strict;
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
  // The processor time and own positions of the level workers that searched
  // for this context's thread, each added as its worker's thread ends (the
  // workers below it have added theirs to it by then), so that the root
  // trace counts an analysis's work on whichever thread it ran.
  mutable std::atomic<std::uint64_t> m_ullLevelWorkerCpuUs{0};
  mutable std::atomic<std::uint64_t> m_ullLevelWorkerPositions{0};

  TSearchContext() = default;
  TSearchContext(const TSearchContext&) = delete;
  TSearchContext& operator=(const TSearchContext&) = delete;
  ~TSearchContext();

  // The slot on which the child of a node with `pliesLeft` plies is made.
  TChessboard* ChildSlot(int pliesLeft) {
    const std::uint16_t overflow = m_State->m_Line.m_usOverflowSlot;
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
// The settings a board's thread searches under (read only; the heuristics
// layer writes them).
inline const THeuristicSettings& HeuristicSettingsOf(const TChessboard* board) { return *StateOf(board).m_Heuristics; }
inline const TForcedMateSettings& ForcedMateSettingsOf(const TChessboard* board) {
  return *StateOf(board).m_ForcedMate;
}

// Child slot of a board, by the rule above; the board must have a context.
inline TChessboard* ChildSlotOf(const TChessboard* board) {
  return board->m_pSearchContext->ChildSlot(board->m_usPliesLeft);
}
