#include "problem/chess_problem.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

#include "board/fen_placement.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/text_error.h"
#include "platform/memory_status.h"
#include "platform/processors.h"
#include "platform/spin_wait.h"
#include "platform/ticks.h"
#include "problem/predefined_sort_indications.h"
#include "problem/safe_mode_rule.h"
#include "problem/shown_board_moves.h"
#include "register/solved_positions_store.h"

namespace {

constexpr std::uint16_t NEW_BOARD_PLIES = 5;
constexpr unsigned MAX_THREADS = 255;

std::uint8_t ToByte(std::int32_t value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// A copy of the source's record, or none when the source has none.
template <typename T>
void CopyOptional(std::unique_ptr<T>& destination, const std::unique_ptr<T>& source) {
  destination = source ? std::make_unique<T>(*source) : nullptr;
}

template <typename T>
void MakeIfMissing(std::unique_ptr<T>& record) {
  if (!record) record = std::make_unique<T>();
}

void MakeSearchIndexes(TChessProblem* problem) {
  MakeIfMissing(problem->m_mapEvaluationCache);
  MakeIfMissing(problem->m_mapSquareProbes);
  MakeIfMissing(problem->m_mapIndicationSquares);
  MakeIfMissing(problem->m_setIndicatedMoves);
  MakeIfMissing(problem->m_setIndicatedMoves2);
  MakeIfMissing(problem->m_SearchSortIndications);
}

// The first-move nodes, kept positions and heuristic pairs of the source's
// solve state (none when it has none), in a state of the copy's own: a copy
// is a problem in use.
void CopySolveRecords(TChessProblem& copy, const TChessProblem& source) {
  MakeIfMissing(copy.m_pSolveState);
  TProblemSolveState* to = copy.m_pSolveState.get();
  const TProblemSolveState* from = source.m_pSolveState.get();
  if (from == nullptr) {
    to->m_mapFirstMoveNodes.clear();
    to->m_setKeptPositions.clear();
    to->m_setHeuristicPairs.clear();
    return;
  }
  to->m_mapFirstMoveNodes = from->m_mapFirstMoveNodes;
  to->m_setKeptPositions = from->m_setKeptPositions;
  to->m_setHeuristicPairs = from->m_setHeuristicPairs;
}

// Re-points a copied root-move board from the source problem to the copy:
// left pointing into the source, it would dangle once the source is gone.
void AdoptRootMoveBoard(TChessboard& board, TChessProblem* problem, const TChessboard* oldStart) {
  board.m_pProblem = problem;
  if (board.m_pParent == oldStart) board.m_pParent = problem->m_pStartBoard;
  board.m_pSearchContext = problem->m_pStartBoard->m_pSearchContext;
}

}  // namespace

bool TMoveList::Add(TMove move) {
  if (m_bUnique && Contains(move)) return false;
  m_vMoves.push_back(move);
  return true;
}

bool TMoveList::Contains(TMove move) const {
  return std::any_of(m_vMoves.begin(), m_vMoves.end(), [&](const TMove& m) { return MovesEqual(m, move); });
}

TRootBoard::TRootBoard(std::uint16_t processorCores, std::uint16_t threadCount)
    : TChessboard(true), m_usProcessorCores(processorCores), m_usThreadCount(threadCount) {}

void SetRootThreadCount(TRootBoard* board, std::uint16_t count) {
  board->m_iPreviousThreadCount = board->m_usThreadCount;
  board->m_usThreadCount = count;
}

std::uint32_t MoveKey(TMove move) {
  return static_cast<std::uint32_t>(move.m_ucFrom) | static_cast<std::uint32_t>(move.m_ucTo) << 8 |
         static_cast<std::uint32_t>(move.PromotionKind()) << 16;
}

namespace {

void DeleteBoard(TChessboard* board, bool isRoot) {
  if (board == nullptr) return;
  FreeSearchContext(board);
  if (isRoot)
    delete static_cast<TRootBoard*>(board);
  else
    delete board;
}

void FreeRetiredStartBoard(TChessProblem* problem) {
  DeleteBoard(problem->m_pRetiredStartBoard, problem->m_bRetiredStartBoardIsRoot != 0);
  problem->m_pRetiredStartBoard = nullptr;
  problem->m_bRetiredStartBoardIsRoot = 0;
}

}  // namespace

void FreeStartBoard(TChessProblem* problem) {
  problem->m_pKeyMoveBoard = nullptr;
  FreeRetiredStartBoard(problem);
  TChessboard* board = problem->m_pStartBoard;
  if (!board) return;
  if (problem->m_pCurrentBoard == board) problem->m_pCurrentBoard = nullptr;
  DeleteBoard(board, problem->m_bStartBoardIsRoot != 0);
  problem->m_pStartBoard = nullptr;
  problem->m_bStartBoardIsRoot = 0;
}

void MakeStartBoard(TChessProblem* problem, unsigned threads, unsigned processorCores) {
  // The board replaced stays alive until the next replacement: a solving
  // thread makes its start board while the window may still paint the old one.
  FreeRetiredStartBoard(problem);
  // The key move was played on the board replaced.
  problem->m_pKeyMoveBoard = nullptr;
  if (problem->m_pStartBoard != nullptr) {
    if (problem->m_pCurrentBoard == problem->m_pStartBoard) problem->m_pCurrentBoard = nullptr;
    problem->m_pRetiredStartBoard = problem->m_pStartBoard;
    problem->m_bRetiredStartBoardIsRoot = problem->m_bStartBoardIsRoot;
    problem->m_pStartBoard = nullptr;
    problem->m_bStartBoardIsRoot = 0;
  }
  if (threads > 1) {
    problem->m_pStartBoard = new TRootBoard(static_cast<std::uint16_t>(std::min(processorCores, 0xFFFFu)),
                                            static_cast<std::uint16_t>(threads));
    problem->m_bStartBoardIsRoot = 1;
  } else {
    problem->m_pStartBoard = new TChessboard(true);
  }
  problem->m_pStartBoard->m_pProblem = problem;
  AttachSolveControl(problem->m_pStartBoard, problem);
  // Made on the thread that prepares the solve, before the solve's threads.
  MakeIfMissing(problem->m_pSolveState);
}

void MakeKeyMoveBoard(TChessProblem* problem, TMove key) {
  problem->m_pKeyMoveBoard = nullptr;
  TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || start->m_pSearchContext == nullptr) return;
  TChessboard* board = start->m_pSearchContext->ChildSlot(problem->m_nPlies);
  *board = *start;
  board->m_pParent = start;
  TMove made = key;
  if (MakeWhiteMove(board, made) == MAKE_MOVE_REFUSED) return;
  problem->m_pKeyMoveBoard = board;
}

const TChessboard* GetKeyMoveBoard(const TChessProblem* problem) {
  const TChessboard* board = problem->m_pKeyMoveBoard;
  const TMoveList& keys = problem->m_lFoundKeyMoves;
  if (board == nullptr || keys.Empty() || board->m_pParent != problem->m_pStartBoard ||
      !MovesEqual(board->m_LastMove, keys.m_vMoves.front()))
    return nullptr;
  return board;
}

TRootBoard* GetRootBoard(TChessProblem* problem) {
  return problem->m_bStartBoardIsRoot ? static_cast<TRootBoard*>(problem->m_pStartBoard) : nullptr;
}

const TRootBoard* GetRootBoard(const TChessProblem* problem) {
  return GetRootBoard(const_cast<TChessProblem*>(problem));
}

std::uint32_t CopiedRegisterSlotCount(std::uint16_t rootPlies, std::uint64_t tempRegMemLimitMB) {
  if (rootPlies < 15) return 0x4000;
  if (rootPlies < 23 || tempRegMemLimitMB <= 8192) return 0x80000;
  return 0x400000;
}

TChessProblem::TChessProblem() { Construct(false, DefaultEngineSettings()); }

TChessProblem::TChessProblem(const TEngineSettings& settings) { Construct(false, settings); }

TChessProblem::TChessProblem(TIdleProblem, const TEngineSettings& settings) { Construct(true, settings); }

void TChessProblem::Construct(bool idle, const TEngineSettings& settings) {
  RefreshEngineSettings(this, settings);
  // Step 2: one thread per physical core, at most 255.
  const unsigned cores = GetNumberOfProcessorCores(false);
  if (cores > 1) {
    m_nThreadsAvailable = m_nThreads = static_cast<std::uint8_t>(std::min(cores, MAX_THREADS));
    m_nModeBits = MODE_KEY_MOVE | MODE_THREADS;
  } else {
    m_nThreadsAvailable = m_nThreads = 1;
    m_nModeBits = MODE_KEY_MOVE;
  }
  // Step 3: the start board. An idle problem's is a plain one without context: the pass of a solve builds the board for
  // its threads anyway.
  if (idle) {
    m_pStartBoard = new TChessboard(false);
    m_pStartBoard->m_pProblem = this;
  } else {
    MakeStartBoard(this, m_nThreads, cores);
  }
  // Step 4: a new problem is a mate in two whose board says 5 plies until the
  // reader or the interface sets the stipulation.
  m_nMultithreadingLevels = ToByte(m_Settings.m_nMultithreadingLevels);
  m_pStartBoard->m_usPliesLeft = NEW_BOARD_PLIES;
  m_pStartBoard->m_usRootPlies = NEW_BOARD_PLIES;
  if (m_pStartBoard->m_pSearchContext) m_pStartBoard->m_pSearchContext->m_State->m_Line.m_pRootNode = m_pStartBoard;
  m_pCurrentBoard = m_pStartBoard;
  // Step 5: safe mode, scheduler and sort indications from the settings; a solving problem gets its search indexes
  m_bSafeMode = SafeModeOf(this) ? 1 : 0;
  m_nSchedulerLevels = ToByte(m_Settings.m_nSchedulerLevels + 1);
  if (m_shSchedulerLevelsOption >= 0) m_nSchedulerLevels = ToByte(m_shSchedulerLevelsOption);
  m_bCustomScheduler = m_Settings.m_nCustomScheduler != 0;
  if (m_shSchedulerLevelsOption == 0) m_bCustomScheduler = 0;
  m_nMainVariantAsSortIndications = ToByte(m_Settings.m_nUseMainVariantAsSortIndications);
  if (!idle) {
    m_pRootMoves = std::make_unique<TRootMoveMap>();
    MakeSearchIndexes(this);
    MakeIfMissing(m_pSolveState);
    MakeIfMissing(m_HeuristicSnapshot);
    m_SolvedPositions = std::make_unique<TChessboardRegister<bool>>(DEFER_READERS);
  }
  m_nStartTick = GetTickCount();
}

TChessProblem::TChessProblem(const TChessProblem& other) : TChessProblem() { CopyFrom(other); }

TChessProblem::~TChessProblem() { FreeStartBoard(this); }

TChessProblem& TChessProblem::CopyFrom(const TChessProblem& other) {
  if (this == &other) return *this;

  // Step 1: the settings, the stipulation, the thread counts and the options
  RefreshEngineSettings(this, other.m_Settings);
  m_nType = other.m_nType;
  m_nId = other.m_nId;
  m_nPlies = other.m_nPlies;
  m_nCurrentPlies = other.m_nCurrentPlies;
  m_nThreadsAvailable = other.m_nThreadsAvailable;
  m_bMirrored = other.m_bMirrored;
  m_bMirrorRun = other.m_bMirrorRun;
  m_lExpectedSortWhiteMoves = other.m_lExpectedSortWhiteMoves;
  m_lExpectedAnswers = other.m_lExpectedAnswers;
  m_WrittenSortWhiteMoves = other.m_WrittenSortWhiteMoves;
  m_WrittenAnswers = other.m_WrittenAnswers;
  m_nRunOptions = other.m_nRunOptions;
  m_nMultithreadingLevels = other.m_nMultithreadingLevels;
  m_nThreads = other.m_nThreads;
  m_nThreadsOverride = other.m_nThreadsOverride;
  m_nRootWorkersDone = other.m_nRootWorkersDone;
  m_nThreadsOption = other.m_nThreadsOption;
  m_nLevelsOption = other.m_nLevelsOption;
  m_shLichessLevelsOption = other.m_shLichessLevelsOption;
  m_nGlobRegMBOption = other.m_nGlobRegMBOption;
  m_nMainVariantAsSortIndications = other.m_nMainVariantAsSortIndications;
  m_bStopRelaxOnFirstSolution = other.m_bStopRelaxOnFirstSolution;
  m_shSchedulerLevelsOption = other.m_nSchedulerLevels;

  // Step 2: a plain board of our own, with a clone of the source's context
  // (a new one when an idle source has none).
  auto board = std::make_unique<TChessboard>(false);
  CopyChessboard(board.get(), other.m_pStartBoard);
  FreeStartBoard(this);
  m_pStartBoard = board.release();
  m_pStartBoard->m_pProblem = this;
  AttachSolveControl(m_pStartBoard, this);
  m_pStartBoard->m_pParent = nullptr;
  m_pCurrentBoard = m_pStartBoard;
  EnsureSearchContext(m_pStartBoard);

  // Step 3: the key moves found; node counts restart, and the copy gets its own temporary register (the start of the
  // copy's solve sizes it)
  m_lFoundKeyMoves = other.m_lFoundKeyMoves;
  m_nKeyLine = other.m_nKeyLine;
  m_shKeyDiagonal = other.m_shKeyDiagonal;
  m_nNodeCount.store(0, std::memory_order_relaxed);
  m_nNodeCount2.store(0, std::memory_order_relaxed);
  TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(this);
  reg.m_pProblem = this;
  reg.m_bStoreShortResults.store(1, std::memory_order_relaxed);

  // Step 4: the callbacks, the square maps, the heuristic state and the sort indications
  m_pfnFoundText = other.m_pfnFoundText;
  m_pfnHeuristicsPrompt = other.m_pfnHeuristicsPrompt;
  m_bPromptHeuristics = other.m_bPromptHeuristics;
  m_sHeuristicsText = other.HeuristicsText();
  m_oHeuristicsWord = other.m_oHeuristicsWord;
  m_setSeaSnakeOnlyAfter = other.m_setSeaSnakeOnlyAfter;
  m_mapZugzwangPositions = other.m_mapZugzwangPositions;
  m_pfnBoardSwitch = other.m_pfnBoardSwitch;
  m_nThreadPriority = other.m_nThreadPriority;
  CopyOptional(m_mapSquareProbes, other.m_mapSquareProbes);
  CopyOptional(m_mapIndicationSquares, other.m_mapIndicationSquares);
  CopyOptional(m_setIndicatedMoves, other.m_setIndicatedMoves);
  std::memcpy(m_aStartCounts, other.m_aStartCounts, sizeof m_aStartCounts);
  m_bSafeMode.store(other.m_bSafeMode.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_nSchedulerLevels = other.m_nSchedulerLevels;
  m_bCustomScheduler = other.m_bCustomScheduler;
  m_bDefenceAnalysis = other.m_bDefenceAnalysis;
  m_bAnalysisKeepsHeuristics = other.m_bAnalysisKeepsHeuristics;
  m_bPositionAnalysis = other.m_bPositionAnalysis;
  m_bAllSolutionsSought = other.m_bAllSolutionsSought;
  // A copy is a problem in use: it keeps a snapshot, empty when the source has none.
  m_HeuristicSnapshot = other.m_HeuristicSnapshot ? std::make_unique<THeuristicSnapshot>(*other.m_HeuristicSnapshot)
                                                  : std::make_unique<THeuristicSnapshot>();
  m_setTags = other.m_setTags;
  m_SortIndications = other.m_SortIndications;
  CopyOptional(m_SearchSortIndications, other.m_SearchSortIndications);
  if (other.m_aSolveStatistics) {
    m_aSolveStatistics = std::make_unique<std::uint64_t[]>(SOLVE_STATISTICS_WORDS);
    std::copy_n(other.m_aSolveStatistics.get(), SOLVE_STATISTICS_WORDS, m_aSolveStatistics.get());
  } else {
    m_aSolveStatistics.reset();
  }
  m_nRequiredHeuristics = other.m_nRequiredHeuristics;
  m_bFirstSolutionFound.store(other.m_bFirstSolutionFound.load(std::memory_order_relaxed), std::memory_order_relaxed);

  // Step 5: the control block.
  CopyControlFrom(other);
  m_bFinished.store(1, std::memory_order_relaxed);
  m_bDepthShortcutTaken = 0;
  m_nThreadPriority = other.m_nThreadPriority;
  m_bRegisterProbeUsed.store(other.m_bRegisterProbeUsed.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_bAnalysisProgressOff = other.m_bAnalysisProgressOff;

  // Step 6: the root moves, adopted by the copy's board, and the rest of the solve's records
  if (other.m_pRootMoves) {
    m_pRootMoves = std::make_unique<TRootMoveMap>(*other.m_pRootMoves);
    for (auto& [key, entry] : *m_pRootMoves) AdoptRootMoveBoard(entry.m_Board, this, other.m_pStartBoard);
  } else {
    m_pRootMoves.reset();
  }
  m_pHintMoveQueue.store(other.m_pHintMoveQueue.load());
  m_bMirrorRun = other.m_bMirrorRun;
  CopySolveRecords(*this, other);
  m_shGuiCheckDepth = other.m_shGuiCheckDepth;
  m_mapHeuristicOptions = other.m_mapHeuristicOptions;
  m_uiSwitchedOnHeuristics = other.m_uiSwitchedOnHeuristics;
  m_setRequires = other.m_setRequires;
  m_setAllSolutionsRequires = other.m_setAllSolutionsRequires;
  m_nProgressCount.store(other.m_nProgressCount.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_nProgressTotal.store(other.m_nProgressTotal.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_nProgressFactor = other.m_nProgressFactor;
  m_fProgressPercent.store(other.m_fProgressPercent.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_bDepthShortcutTaken = other.m_bDepthShortcutTaken;
  m_shAnalysisPlies = other.m_shAnalysisPlies;
  m_setTags = other.m_setTags;
  return *this;
}

TAggregatedTemporaryChessboardRegister& GetTemporaryRegister(TChessProblem* problem) {
  if (!problem->m_TemporaryRegister)
    problem->m_TemporaryRegister = std::make_unique<TAggregatedTemporaryChessboardRegister>(problem);
  return *problem->m_TemporaryRegister;
}

TChessboardRegister<bool>& SolvedPositionsOf(TChessProblem* problem) {
  if (!problem->m_SolvedPositions) {
    auto store = std::make_unique<TChessboardRegister<bool>>(DEFER_READERS);
    if (problem->m_pStartBoard != nullptr)
      SetStartPosition(*store, problem->m_pStartBoard, &problem->m_bSolvedPositionsToRead);
    problem->m_SolvedPositions = std::move(store);
  }
  return *problem->m_SolvedPositions;
}

bool EnsureSearchContext(TChessboard* board) {
  if (board->m_pSearchContext) return true;
  TChessProblem* problem = ProblemOf(board);
  if (problem == nullptr || problem->m_pStartBoard != board) return false;
  // As a start board made with its context: the board owns it and is the
  // root of its line.
  board->m_pSearchContext = AllocateSearchContext(board);
  board->m_pSearchContext->m_State->m_Line.m_pOwnerNode = board;
  AttachSolveControl(board, problem);
  // A board with a context can be searched: the search keeps its records in
  // the solve state, which goes with the context.
  MakeIfMissing(problem->m_pSolveState);
  return true;
}

void AcquireSolveMemory(TChessProblem* problem) {
  EnsureSearchContext(problem->m_pStartBoard);
  SolvedPositionsOf(problem).m_RegisterLock.PrepareReaders();
  if (!problem->m_pRootMoves) problem->m_pRootMoves = std::make_unique<TRootMoveMap>();
  GetTemporaryRegister(problem);
  MakeIfMissing(problem->m_pSolveState);
  MakeIfMissing(problem->m_HeuristicSnapshot);
  if (!problem->m_aSolveStatistics)
    problem->m_aSolveStatistics = std::make_unique<std::uint64_t[]>(SOLVE_STATISTICS_WORDS);
  MakeSearchIndexes(problem);
}

namespace {

// The board is one of the context's slots (told by its address alone).
bool IsSlotOf(const TChessboard* board, const TSearchContext* context) {
  const std::less<const TChessboard*> less;
  const auto within = [&](const TChessboard* slots, int count) {
    return slots != nullptr && !less(board, slots) && less(board, slots + count);
  };
  return within(context->m_pNodeStack, NODE_STACK_SIZE) || within(context->m_pOverflowBoards, OVERFLOW_SLOTS);
}

// A board of the problem's line other than the start board lives in the
// start board's context: the current board, or the board shown.
bool LineLivesInContext(const TChessProblem* problem, const TChessboard* shownBoard) {
  const TSearchContext* context = problem->m_pStartBoard->m_pSearchContext;
  return IsSlotOf(problem->m_pCurrentBoard, context) || IsSlotOf(shownBoard, context);
}

}  // namespace

void ReleaseSolveMemory(TChessProblem* problem, const TChessboard* shownBoard) {
  // Workers of a running solve read all of it.
  if (problem->m_bFinished.load(std::memory_order_acquire) == 0) return;
  problem->m_mapEvaluationCache.reset();
  problem->m_mapSquareProbes.reset();
  problem->m_mapIndicationSquares.reset();
  problem->m_setIndicatedMoves.reset();
  problem->m_setIndicatedMoves2.reset();
  problem->m_SearchSortIndications.reset();
  if (problem->m_TemporaryRegister && problem->m_TemporaryRegister->GetElementsIn() == 0)
    problem->m_TemporaryRegister.reset();
  TChessboard* start = problem->m_pStartBoard;
  if (start == nullptr || start->m_pSearchContext == nullptr || LineLivesInContext(problem, shownBoard)) return;
  // The root-move boards and the key-move board point at the context.
  problem->m_pRootMoves.reset();
  problem->m_pKeyMoveBoard = nullptr;
  FreeSearchContext(start);
  // The solve state goes with the context: a board shown or searched on it
  // still counts on the state.
  problem->m_pSolveState.reset();
}

void SetProblemType(TChessProblem* problem, std::uint8_t type) {
  problem->m_nType = type;
  if (type == PROBLEM_MOVE_TASK) problem->m_nPlies = problem->m_nCurrentPlies = 255;
}

void SetDirectMateMoves(TChessProblem* problem, std::uint16_t moves) {
  problem->m_nPlies = problem->m_nCurrentPlies = static_cast<std::uint16_t>(2 * moves - 1);
}

void SetSelfmateMoves(TChessProblem* problem, std::uint16_t moves) {
  problem->m_nPlies = problem->m_nCurrentPlies = static_cast<std::uint16_t>(2 * moves + 1);
}

std::string GetStipulationText(const TChessProblem* problem) {
  switch (problem->m_nType) {
    case PROBLEM_DIRECT_MATE:
      return "#" + std::to_string((problem->m_nPlies + 1) / 2);
    case PROBLEM_SELFMATE:
      return "s#" + std::to_string(problem->m_nPlies / 2);
    case PROBLEM_MOVE_TASK:
      return {};
    default:
      throw TTextError("Only mate problems (type=1) supported currently.");
  }
}

bool IsKnownProblem(const TChessProblem* problem) {
  if (problem->m_pStartBoard == nullptr) return false;
  return HasPredefinedData(GetFenString(problem->m_pStartBoard, true).c_str());
}

void SetThreadsOption(TChessProblem* problem, unsigned threads) {
  if (threads == 255) {
    problem->m_nThreadsOption = 255;
    return;
  }
  // A clamped value never reaches 255 on a machine with fewer processors, so
  // "unset" stays distinct.
  problem->m_nThreadsOption = static_cast<std::uint8_t>(std::min(ClampThreadCountToMachine(threads), 254u));
}

void SetGlobRegMBOption(TChessProblem* problem, std::int64_t megabytes) {
  if (megabytes < 0) {
    problem->m_nGlobRegMBOption = -1;
    return;
  }
  problem->m_nGlobRegMBOption =
      static_cast<std::int32_t>(std::min<std::int64_t>(ClampMemoryMBToMachine(megabytes), INT32_MAX));
}

void SetThreadsOverride(TChessProblem* problem, unsigned threads) {
  problem->m_nThreadsOverride = static_cast<std::uint8_t>(std::min(ClampThreadCountToMachine(threads), MAX_THREADS));
}

void CancelSearch(TChessProblem* problem) { problem->Cancel(); }
