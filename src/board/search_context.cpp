/*
 * Creates, copies, resets and frees the state a search works on. A context owns a plain record,
 * separately allocated lists and two zeroed board arrays. AllocateSearchContext initialises the
 * state before it allocates the boards; CloneSearchContext builds on it, copies state and node
 * stack, and then redirects the pointers that must name the new context and owner.
 * ResetSolverState readies an existing state for another solve. The last two functions look up a
 * multithreading level and hand out the moves of a shared list under its lock.
 */
#include "board/search_context.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "board/search_hooks.h"
#include "board/search_state_lists.h"
#include "board/shared_move_list.h"

namespace {

// Returns null when memory runs short, which the caller must test. The array has to go back
// through std::free, not delete.
TChessboard* AllocateBoards(int count) {
  // Boards are trivially copyable plain records: zeroed memory is a valid array.
  return static_cast<TChessboard*>(std::calloc(static_cast<std::size_t>(count), sizeof(TChessboard)));
}

// The records' initial values beyond zero; the heuristic and forced-mate
// settings carry theirs in their definitions.
void SetInitialValues(TSearchStatePlain& p) {
  // Squares count from 0 (a1), so a zeroed square field would name a real square. The values -1
  // and 0xFF lie outside 0 to 63 and cannot be mistaken for one.
  p.m_Line.m_usOverflowSlot = OVERFLOW_NOT_IN_USE;
  THeuristicLineState& h = p.m_HeuristicLine;
  h.m_QueenLine.m_cZugzwangQueenSquare = -1;
  h.m_QueenLine.m_cZugzwangRookSquare = -1;
  h.m_Unwritten.m_cGoalSquare = -1;
  std::memset(h.m_Tracking.m_ucTrackedPiece, 0xFF, 5);
  h.m_Tracking.m_ucTrackedPiece[5] = 0;
  std::memset(h.m_KeptBlocked.m_ucKeptBlockedListedSquares, 0xFF, sizeof h.m_KeptBlocked.m_ucKeptBlockedListedSquares);
  std::memset(h.m_KeptBlocked.m_ucKeptBlockedRootSquares, 0xFF, sizeof h.m_KeptBlocked.m_ucKeptBlockedRootSquares);
  h.m_QueenLine.m_shBlockBlackPawnsPly = -1;
  h.m_LightSearch.m_ucKeyWhiteFigureNow = 0xFF;
  h.m_QueenLine.m_cQueenLineSquare = -1;
  h.m_QueenLine.m_ucQueenLineMarkSquare = 0xFF;
  // No bound until the one-move evaluation of the candidate filter sets one.
  h.m_EvaluationProbes.m_usEvaluationProbeDepth = 0xFFFF;
  p.m_Thread.m_shForkGuard = -1;
}

// Other threads write the source's pause word (a level's pause, the
// answered mark) while its own thread copies the state: the word is read
// and written as the atomic it is, the rest copied as one block.
void CopyPlainState(TSearchStatePlain& to, const TSearchStatePlain& from) {
  const auto* source = reinterpret_cast<const unsigned char*>(&from);
  auto* destination = reinterpret_cast<unsigned char*>(&to);
  // The word's offset is the same in both records. At offset 100 with width 2, for example, the
  // block copies take bytes 0 to 99 and 102 to the end, and the word itself goes over last by an
  // atomic load and store.
  const auto at =
      static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&from.m_Thread.m_usPauseWord) - source);
  constexpr std::size_t width = sizeof from.m_Thread.m_usPauseWord;
  std::memcpy(destination, source, at);
  std::memcpy(destination + at + width, source + at + width, sizeof(TSearchStatePlain) - at - width);
  std::atomic_ref<std::uint16_t>(to.m_Thread.m_usPauseWord).store(LoadPauseWord(from), std::memory_order_relaxed);
}

std::unique_ptr<std::vector<std::uint32_t>> CloneOptional(const std::unique_ptr<std::vector<std::uint32_t>>& v) {
  return v ? std::make_unique<std::vector<std::uint32_t>>(*v) : nullptr;
}

}  // namespace

TSearchContext::~TSearchContext() {
  // This reads and empties the lists but does not delete them, so it must run before the delete
  // below.
  DestroySearchState(m_State);
  delete m_State.m_pLists;
  std::free(m_pNodeStack);
  std::free(m_pOverflowBoards);
}

// Only the fields named here and in the functions called are reset; the values, records, levels
// and the moves-log file survive. A new field that must not carry over from one solve to the next
// needs its own line here.
void ResetSolverState(TSearchState& state, int keepLinePointers) {
  TSearchStatePlain& p = state.m_Plain;
  if (!keepLinePointers) {
    p.m_Line.m_pOwnerNode = nullptr;
    p.m_Line.m_pRootNode = nullptr;
  }
  ResetPerPlyArrays(state);
  p.m_Thread.m_bUnwindingForRequest = false;
  p.m_Heuristics.ResetForSolve();
  p.m_ForcedMate.ResetForSolve();
  p.m_Root.m_uPassHeuristics = 0;
  p.m_Root.m_bFewMenNoThreadProposal = false;
  p.m_Line.m_usOverflowSlot = OVERFLOW_NOT_IN_USE;
  p.m_Thread.m_ucWorkersPerLevel = 1;
  // The per-solve records of the last solve.
  p.m_MovesLog.m_iDecidingHeuristic = 0;
  p.m_Root.m_CurrentRootMove = TMove{};
  p.m_Root.m_QueenLineKeyMove = TMove{};
  p.m_HeuristicLine.m_QueenLine.m_cQueenLineSquare = -1;
  p.m_HeuristicLine.m_QueenLine.m_ucQueenLineMarkSquare = 0xFF;
  p.m_Line.m_MatingMove = TMove{};
}

void InitSearchState(TSearchState& state) {
  // Lists that already exist are reused and emptied. The three optional vectors are not cleared
  // here but by ResetPerPlyArrays at the end, which needs the lists to be in place.
  if (state.m_pLists == nullptr) state.m_pLists = new TSearchStateLists;
  TSearchStateLists& lists = *state.m_pLists;
  lists.m_Values.clear();
  lists.m_ucValuesFlag = 0;
  lists.m_MultithreadingLevels.clear();
  lists.m_Records.clear();
  lists.m_SeaSnakeKingPlan.clear();
  state.m_Plain = TSearchStatePlain{};
  SetInitialValues(state.m_Plain);
  ResetPerPlyArrays(state);
}

void DestroySearchState(TSearchState& state) {
  // A shared file belongs to another state and is left open. Setting the pointer to null keeps a
  // second call from closing the file again.
  if (state->m_MovesLog.m_pMovesLogFile && !state->m_MovesLog.m_usSharedLogFile)
    std::fclose(state->m_MovesLog.m_pMovesLogFile);
  state->m_MovesLog.m_pMovesLogFile = nullptr;
  if (state.m_pLists == nullptr) return;
  TSearchStateLists& lists = *state.m_pLists;
  lists.m_Values.clear();
  lists.m_Records.clear();
  lists.m_MultithreadingLevels.clear();
  lists.m_SeaSnakeKingPlan.clear();
  lists.m_pOptionalVectorA.reset();
  lists.m_pOptionalVectorB.reset();
  lists.m_pOptionalVectorC.reset();
}

TSearchState& CopySearchState(TSearchState& destination, const TSearchState& source) {
  if (destination.m_pLists == nullptr) destination.m_pLists = new TSearchStateLists;
  TSearchStateLists& to = *destination.m_pLists;
  const TSearchStateLists& from = *source.m_pLists;
  to.m_Values = from.m_Values;
  to.m_ucValuesFlag = from.m_ucValuesFlag;
  // The map holds plain pointers, so both states refer to the same level objects afterwards.
  to.m_MultithreadingLevels = from.m_MultithreadingLevels;
  to.m_Records = from.m_Records;
  // A moves-log file of the destination's own would be lost by the copy.
  TSearchStatePlain& plain = destination.m_Plain;
  // This must come before the plain copy, which overwrites the pointer. A file that the source
  // uses as well is not closed, since the source goes on writing to it.
  if (plain.m_MovesLog.m_pMovesLogFile != nullptr && plain.m_MovesLog.m_usSharedLogFile == 0 &&
      plain.m_MovesLog.m_pMovesLogFile != source.m_Plain.m_MovesLog.m_pMovesLogFile)
    std::fclose(plain.m_MovesLog.m_pMovesLogFile);
  CopyPlainState(destination.m_Plain, source.m_Plain);
  // The source's file stays the source's to close.
  if (plain.m_MovesLog.m_pMovesLogFile != nullptr) plain.m_MovesLog.m_usSharedLogFile = 1;
  to.m_SeaSnakeKingPlan = from.m_SeaSnakeKingPlan;
  // Owned arrays are deep-copied: two contexts never free one array.
  to.m_pOptionalVectorA = CloneOptional(from.m_pOptionalVectorA);
  to.m_pOptionalVectorB = CloneOptional(from.m_pOptionalVectorB);
  to.m_pOptionalVectorC = CloneOptional(from.m_pOptionalVectorC);
  return destination;
}

void CopyConstructSearchState(TSearchState& destination, const TSearchState& source) {
  // CopySearchState looks at the destination's log pointer to decide whether to close a file, so
  // the plain part needs defined values first.
  destination.m_Plain = TSearchStatePlain{};
  SetInitialValues(destination.m_Plain);
  CopySearchState(destination, source);
  // They pointed into the source thread's lists.
  std::memset(destination->m_Line.m_pPlyMoveList, 0, sizeof destination->m_Line.m_pPlyMoveList);
}

void ResetPerPlyArrays(TSearchState& state) {
  auto& p = state.m_Plain;
  std::memset(p.m_Line.m_ucPlyReportedMoveIndex, 0xFF, sizeof p.m_Line.m_ucPlyReportedMoveIndex);
  std::memset(p.m_Line.m_ucPlyMoveIndex, 0xFF, sizeof p.m_Line.m_ucPlyMoveIndex);
  std::memset(p.m_Line.m_ucPlyMoveCount, 0, sizeof p.m_Line.m_ucPlyMoveCount);
  std::memset(p.m_Line.m_pPlyMoveList, 0, sizeof p.m_Line.m_pPlyMoveList);
  // The lists may not exist yet; the plain arrays are reset either way.
  if (state.m_pLists != nullptr) {
    state.m_pLists->m_pOptionalVectorA.reset();
    state.m_pLists->m_pOptionalVectorB.reset();
    state.m_pLists->m_pOptionalVectorC.reset();
  }
}

TSearchContext* AllocateSearchContext(TChessboard* owner) {
  // The caller owns the returned context. Running short of memory is reported by an exception,
  // never by a null result.
  auto* context = new (std::nothrow) TSearchContext;
  if (!context) throw std::runtime_error("Cannot allocate memory");
  InitSearchState(context->m_State);
  context->m_pNodeStack = AllocateBoards(NODE_STACK_SIZE);
  context->m_pOverflowBoards = AllocateBoards(OVERFLOW_SLOTS);
  if (!context->m_pNodeStack || !context->m_pOverflowBoards) {
    // The state is already initialised, so the destructor can handle this half-built context;
    // std::free ignores whichever array is null.
    delete context;
    throw std::runtime_error("Cannot allocate memory");
  }
  context->m_State->m_Line.m_pRootNode = owner;
  context->m_Hooks = InstalledSearchHooks();
  return context;
}

TSearchContext* CloneSearchContext(const TSearchContext* source, TChessboard* owner) {
  TSearchContext* context = AllocateSearchContext(owner);
  std::memcpy(static_cast<void*>(context->m_pNodeStack), source->m_pNodeStack, sizeof(TChessboard) * NODE_STACK_SIZE);
  // The copied boards still point to the source's context; left so, nodes of the clone would work
  // on the other thread's state.
  for (int i = 0; i < NODE_STACK_SIZE; ++i) context->m_pNodeStack[i].m_pSearchContext = context;
  CopySearchState(context->m_State, source->m_State);
  // The state copy has replaced the root pointer set at allocation with the source's, so both
  // pointers are set after it. The owner board itself is not changed here.
  context->m_State->m_Line.m_pOwnerNode = owner;
  context->m_State->m_Line.m_pRootNode = owner;
  // A stop the source's thread raised for itself is that thread's to lower.
  context->m_State->m_Thread.m_bSelfStopRequested = false;
  context->m_State->m_Thread.m_bUnwindingForRequest = false;
  context->m_pSolveControl = source->m_pSolveControl;
  context->m_Hooks = source->m_Hooks;
  return context;
}

TMultithreadingLevel* FindMultithreadingLevel(const TSearchState& state, std::uint16_t key) {
  const auto& levels = state.m_pLists->m_MultithreadingLevels;
  // Finds the first level ordered after the key. An entry with exactly this key is passed over,
  // and null comes back when none follows.
  auto it = levels.upper_bound(key);
  return it == levels.end() ? nullptr : it->second;
}

std::uint8_t TakeNextMoveIndex(TSharedMoveList& list) {
  std::lock_guard lock(list.m_Mutex);
  // With a count of 3 the calls give 0, 1, 2 and then 3 each time, so a result equal to the count
  // means no move is left. The index stops at the count and cannot wrap round.
  if (list.m_ucNextIndex < list.m_ucCount) return list.m_ucNextIndex++;
  return list.m_ucCount;
}
