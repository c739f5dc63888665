#include "board/search_context.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "board/search_hooks.h"
#include "board/search_state_lists.h"
#include "board/shared_move_list.h"

namespace {

TChessboard* AllocateBoards(int count) {
  // Boards are trivially copyable plain records: zeroed memory is a valid array.
  return static_cast<TChessboard*>(std::calloc(static_cast<std::size_t>(count), sizeof(TChessboard)));
}

void SetInitialValues(TSearchStatePlain& p) {
  p.m_usOverflowSlot = OVERFLOW_NOT_IN_USE;
  p.m_cZugzwangQueenSquare = -1;
  p.m_cZugzwangRookSquare = -1;
  p.m_cGoalSquare = -1;
  std::memset(p.m_ucTrackedPiece, 0xFF, 5);
  p.m_ucTrackedPiece[5] = 0;
  std::memset(p.m_ucHeuristicTable, 0xFE, sizeof p.m_ucHeuristicTable);
  std::memset(p.m_ucKeptBlockedListedSquares, 0xFF, sizeof p.m_ucKeptBlockedListedSquares);
  std::memset(p.m_ucKeptBlockedRootSquares, 0xFF, sizeof p.m_ucKeptBlockedRootSquares);
  p.m_ucMainDiagonalBlackPiece = 0xFF;
  p.m_ucKeySquare = 0xFF;
  p.m_ucKeyWhiteFigureSquare = 0xFF;
  p.m_ucKeyWhiteFigurePinnedSquare = 0xFF;
  p.m_ucSaveQueenRookMode = 1;
  p.m_bSaveQueenRookDynamic = true;
  p.m_bApplyDLFUDynamically = true;
  p.m_bSeaSnakeAllowed = true;
  p.m_cForcedMateWithOtherHeuristics = -1;
  p.m_bDontLetKingMoveStrict = true;
  p.m_shBlockBlackPawnsPly = -1;
  p.m_ucKeyWhiteFigureNow = 0xFF;
  p.m_cQueenLineSquare = -1;
  p.m_ucQueenLineMarkSquare = 0xFF;
  // TODO(White candidate filter): the one-move evaluation writes the bound.
  p.m_usEvaluationProbeDepth = 0xFFFF;
  p.m_shForkGuard = -1;
}

std::unique_ptr<std::vector<std::uint32_t>> CloneOptional(const std::unique_ptr<std::vector<std::uint32_t>>& v) {
  return v ? std::make_unique<std::vector<std::uint32_t>>(*v) : nullptr;
}

}  // namespace

TSearchContext::~TSearchContext() {
  DestroySearchState(m_State);
  delete m_State.m_pLists;
  std::free(m_pNodeStack);
  std::free(m_pOverflowBoards);
}

void ResetSolverState(TSearchState& state, int keepLinePointers) {
  TSearchStatePlain& p = state.m_Plain;
  if (!keepLinePointers) {
    p.m_pOwnerNode = nullptr;
    p.m_pRootNode = nullptr;
  }
  ResetPerPlyArrays(state);
  p.m_bUnwindingForRequest = false;
  p.m_bLetRelaxHeuristics = true;
  p.m_bHeuristicsFallback = true;
  p.m_bRunPass2 = true;
  p.m_bDontLetKingMoveStrict = true;
  p.m_bDontLetKingMoveAllowExceptions = false;
  p.m_bExtEdgeStrict = false;
  p.m_bAssertSurroundedStrict = false;
  p.m_cKeepNearCornerDistance = 0;
  p.m_ucRelaxOnCapturedFigures = 0;
  p.m_bRelaxOnCapturedPawnsToo = false;
  p.m_bRelaxForExtEdgeOnly = true;
  p.m_bRelaxOnAdvancedPawn = false;
  p.m_bSkipDeferCheckIfNoBalanceChange = true;
  p.m_bAutoDynamicRelaxation = true;
  p.m_ucKeyWhiteFigureSquare = 0xFF;
  p.m_ucKeyWhiteFigurePinnedSquare = 0xFF;
  p.m_usDeferCheckMoves = 0;
  p.m_bEdgeInclCorner = false;
  p.m_ucDontLoseFiguresPawns = 0;
  p.m_ucMainDiagonalBlackPiece = 0xFF;
  p.m_cForcedMateLevel = 2;
  p.m_cForcedMateWithOtherHeuristics = -1;
  p.m_ucForcedMateRelaxCount = 0;
  p.m_bForcedMateInitialEdgePass = false;
  p.m_bDontLetPromotedStrict = false;
  p.m_bSeaSnakeAllowed = true;
  p.m_bSeaSnakeManualSquares = false;
  p.m_uPassHeuristics = 0;
  p.m_usOverflowSlot = OVERFLOW_NOT_IN_USE;
  p.m_ucWorkersPerLevel = 1;
  // The per-solve records of the last solve.
  p.m_ucRelaxCount = 0;
  p.m_iDecidingHeuristic = 0;
  p.m_CurrentRootMove = TMove{};
  p.m_QueenLineKeyMove = TMove{};
  p.m_cQueenLineSquare = -1;
  p.m_ucQueenLineMarkSquare = 0xFF;
  p.m_MatingMove = TMove{};
}

void InitSearchState(TSearchState& state) {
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
  if (state->m_pMovesLogFile && !state->m_usSharedLogFile) std::fclose(state->m_pMovesLogFile);
  state->m_pMovesLogFile = nullptr;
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
  to.m_MultithreadingLevels = from.m_MultithreadingLevels;
  to.m_Records = from.m_Records;
  // A moves-log file of the destination's own would be lost by the copy.
  TSearchStatePlain& plain = destination.m_Plain;
  if (plain.m_pMovesLogFile != nullptr && plain.m_usSharedLogFile == 0 &&
      plain.m_pMovesLogFile != source.m_Plain.m_pMovesLogFile)
    std::fclose(plain.m_pMovesLogFile);
  destination.m_Plain = source.m_Plain;
  // The source's file stays the source's to close.
  if (plain.m_pMovesLogFile != nullptr) plain.m_usSharedLogFile = 1;
  to.m_SeaSnakeKingPlan = from.m_SeaSnakeKingPlan;
  // Owned arrays are deep-copied: two contexts never free one array.
  to.m_pOptionalVectorA = CloneOptional(from.m_pOptionalVectorA);
  to.m_pOptionalVectorB = CloneOptional(from.m_pOptionalVectorB);
  to.m_pOptionalVectorC = CloneOptional(from.m_pOptionalVectorC);
  return destination;
}

void CopyConstructSearchState(TSearchState& destination, const TSearchState& source) {
  destination.m_Plain = TSearchStatePlain{};
  SetInitialValues(destination.m_Plain);
  CopySearchState(destination, source);
  // They pointed into the source thread's lists.
  std::memset(destination->m_pPlyMoveList, 0, sizeof destination->m_pPlyMoveList);
}

void ResetPerPlyArrays(TSearchState& state) {
  auto& p = state.m_Plain;
  std::memset(p.m_ucPlyReportedMoveIndex, 0xFF, sizeof p.m_ucPlyReportedMoveIndex);
  std::memset(p.m_ucPlyMoveIndex, 0xFF, sizeof p.m_ucPlyMoveIndex);
  std::memset(p.m_ucPlyMoveCount, 0, sizeof p.m_ucPlyMoveCount);
  std::memset(p.m_pPlyMoveList, 0, sizeof p.m_pPlyMoveList);
  if (state.m_pLists != nullptr) {
    state.m_pLists->m_pOptionalVectorA.reset();
    state.m_pLists->m_pOptionalVectorB.reset();
    state.m_pLists->m_pOptionalVectorC.reset();
  }
}

TSearchContext* AllocateSearchContext(TChessboard* owner) {
  auto* context = new (std::nothrow) TSearchContext;
  if (!context) throw std::runtime_error("Cannot allocate memory");
  InitSearchState(context->m_State);
  context->m_pNodeStack = AllocateBoards(NODE_STACK_SIZE);
  context->m_pOverflowBoards = AllocateBoards(OVERFLOW_SLOTS);
  if (!context->m_pNodeStack || !context->m_pOverflowBoards) {
    delete context;
    throw std::runtime_error("Cannot allocate memory");
  }
  context->m_State->m_pRootNode = owner;
  context->m_Hooks = InstalledSearchHooks();
  return context;
}

TSearchContext* CloneSearchContext(const TSearchContext* source, TChessboard* owner) {
  TSearchContext* context = AllocateSearchContext(owner);
  std::memcpy(static_cast<void*>(context->m_pNodeStack), source->m_pNodeStack, sizeof(TChessboard) * NODE_STACK_SIZE);
  for (int i = 0; i < NODE_STACK_SIZE; ++i) context->m_pNodeStack[i].m_pSearchContext = context;
  CopySearchState(context->m_State, source->m_State);
  context->m_State->m_pOwnerNode = owner;
  context->m_State->m_pRootNode = owner;
  // A stop the source's thread raised for itself is that thread's to lower.
  context->m_State->m_bSelfStopRequested = false;
  context->m_State->m_bUnwindingForRequest = false;
  context->m_pSolveControl = source->m_pSolveControl;
  context->m_Hooks = source->m_Hooks;
  return context;
}

TMultithreadingLevel* FindMultithreadingLevel(const TSearchState& state, std::uint16_t key) {
  const auto& levels = state.m_pLists->m_MultithreadingLevels;
  auto it = levels.upper_bound(key);
  return it == levels.end() ? nullptr : it->second;
}

std::uint8_t TakeNextMoveIndex(TSharedMoveList& list) {
  std::lock_guard lock(list.m_Mutex);
  if (list.m_ucNextIndex < list.m_ucCount) return list.m_ucNextIndex++;
  return list.m_ucCount;
}
