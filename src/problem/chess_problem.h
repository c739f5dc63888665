#pragma once
// TChessProblem: one problem of a collection (stipulation, start position,
// options, texts, expected answers) together with everything the threads of
// a solve of that problem share: the registers, the preferred first moves,
// the progress counters and, above all, the control block through which the
// interface and the search agree on running, pausing, reordering and
// stopping.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_less.h"
#include "board/solve_control.h"
#include "platform/critical_section.h"
#include "problem/heuristic_move_sets.h"
#include "problem/heuristic_snapshot.h"
#include "problem/problem_solve_state.h"
#include "problem/root_move_filter_source.h"
#include "problem/root_trace.h"
#include "problem/sort_indications.h"

struct TSearchStatePlain;
#include "problem/variant.h"
#include "register/aggregated_temporary_register.h"
#include "register/hint_move_queue.h"

struct TChessProblem;
struct TSolveOverrides;  // settings a run replaces (solve_overrides.h)

// A worker of the multithreaded root, as the problem knows it: only its
// address. The search layer derives its worker record from it
// (TFindMateRootThreadParams, search/multithreaded_root.h).
struct TRootWorker {};

// An entry of the square-probe cache, as the problem knows it: the problem
// makes, copies and frees the cache, the search fills and reads it. The
// search layer derives its map from it and reads it through SquareProbeMapOf
// (search/square_probe_map.h). The search makes each entry as its map
// (make_shared), so the shared pointer frees it as one without a virtual
// destructor.
struct TSquareProbeCacheEntry {};

// The scheduler object of a solve: the extra workers a multithreading level
// may number beyond its own (the scheduler levels themselves belong to the
// nodes that open them).
struct TSolveScheduler {
  std::uint32_t m_uiThreadCount = 0;
};

// A move list whose flag, when set, makes additions skip a move already
// present (MovesEqual). The flag is copied with the list.
struct TMoveList {
  std::vector<TMove> m_vMoves;
  std::uint8_t m_bUnique = 0;

  // Appends the move; with the flag set, not when an equal move is present.
  // True when it was appended.
  bool Add(TMove move);
  bool Contains(TMove move) const;
  std::size_t Size() const { return m_vMoves.size(); }
  bool Empty() const { return m_vMoves.empty(); }
  void Clear() { m_vMoves.clear(); }
};

// A move list as the collection file wrote it: its sections (keyword to the
// last move, each a line with the indentation it had) and the moves read
// from them. A save writes the text back for as long as the list holds
// those moves, so what the user wrote is never rewritten, even when it no
// longer fits the position.
struct TWrittenMoveList {
  std::string m_sText;
  std::vector<TMove> m_vMoves;
};

// Which worker of the threaded root searches each reply to a root move now
// (search/reply_claims.h), by the reply's squares.
using TReplyClaimTable = std::array<std::atomic<std::uint8_t>, 64 * 64>;

// The start board of a problem built for more than one thread. The problem
// owns it through its board pointer; FreeStartBoard knows its real type.
// The multithreaded root drivers take it as their board and keep their
// root-move table in it.
struct TRootBoard : TChessboard {
  std::uint16_t m_usProcessorCores;
  std::uint16_t m_usThreadCount;
  // The root moves handed to the workers (unique), and per move: its result
  // (254 open, 255 doubtful, 0 no mate, 1 mate; the high bit means open),
  // the workers analysing it now and the analyses started so far, and the
  // workers helping on it, and the workers beside the position's choice
  // that search it without heuristics. The seven have one length and are
  // guarded by m_csRootTable.
  TMoveList m_vecRootMoves;
  std::vector<std::uint8_t> m_vecRootResults;
  std::vector<std::uint8_t> m_vecRootBusy;
  std::vector<std::uint8_t> m_vecRootTaken;
  std::vector<std::uint8_t> m_vecRootHelpers;
  std::vector<std::uint64_t> m_vecRootHeldSince;  // tick of the holder's start, ms
  std::vector<std::uint8_t> m_vecRootExactBusy;
  std::vector<std::uint8_t> m_vecRootExactTaken;
  // The table's indices in the order the workers beside the position's
  // choice walk them (the problem's order without the choice, then the
  // moves it lacks); same guard.
  std::vector<std::uint16_t> m_vecRootExactOrder;
  // The search state of each worker's line while it searches a root move
  // of this table (null otherwise), by worker index: closing a move's
  // result marks the lines still on it answered, and they stop. Guarded by
  // m_csRootTable.
  std::array<TSearchStatePlain*, 64> m_apLinesOnMoves{};
  // Per move, which worker searches each reply to it now (search/reply_claims.h):
  // made before the workers start, written and read by them without the lock.
  std::vector<std::unique_ptr<TReplyClaimTable>> m_vecReplyClaims;
  std::vector<TRootWorker*> m_vecWorkers;  // the driver's, while it runs
  TCriticalSection m_csRootTable{64000};
  std::int32_t m_iPreviousThreadCount = 0;

  // An empty board with its own search context, exactly as a plain start
  // board is made, then the two counts.
  TRootBoard(std::uint16_t processorCores, std::uint16_t threadCount);
  TRootBoard(const TRootBoard&) = delete;
  TRootBoard& operator=(const TRootBoard&) = delete;
};

// Previous thread count = current; current = count.
void SetRootThreadCount(TRootBoard* board, std::uint16_t count);

// Bytes of root-move data the root preparation keeps with a root move: up to
// 23 squares and their count.
struct TRootMoveData {
  std::uint8_t m_ucSquares[23];
  std::uint8_t m_ucCount;
};
static_assert(sizeof(TRootMoveData) == 24);

// A root move's entry: the board after the move (before it for a pass).
struct TRootMoveEntry {
  TChessboard m_Board;
  TRootMoveData m_Data;
};

// Key of a move in the problem's maps: from, to and promotion kind, so that
// marks and byte 3 never split the entries of equal moves (MovesEqual).
std::uint32_t MoveKey(TMove move);

// Moves ordered by TMoveLess.
using TMoveSet = std::set<TMove, TMoveLess>;

// Root moves keyed by MoveKey.
using TRootMoveMap = std::map<std::uint32_t, TRootMoveEntry>;

// The one-move evaluation's cache; the candidate filter gives its value type
// (heuristics/filter/white_candidate_filter.h).
using TEvaluationCache = std::map<std::uint64_t, std::int32_t>;
// The square-probe maps by the 64 squares of their class (the White king
// and the tracked man left out), taken as eight 64-bit words.
using TSquareProbeKey = std::array<std::uint64_t, 8>;
using TSquareProbeCache = std::map<TSquareProbeKey, std::shared_ptr<TSquareProbeCacheEntry>>;
// The men the sort indications name: a White man's root square -> the Black
// men it watches (their squares) -> the squares it keeps from each.
using TIndicatedBlackMen = std::map<std::uint8_t, std::vector<std::uint8_t>>;
using TIndicationSquares = std::map<std::uint32_t, TIndicatedBlackMen>;

// Callbacks of the interface.
using TFoundTextCallback = void (*)(const TChessProblem* problem, TMove move, const char* moveText);
using TDroppedReplyCallback = void (*)(std::uint32_t move, const char* moveText, std::int32_t problemId,
                                       const std::string& description);
// Shown the root board with its chosen heuristics and its moves; 1 goes on
// with what the board then holds, anything else stops the solve.
using THeuristicsPromptCallback = int (*)(TChessboard* board, int count, TMove* moves);
using TBoardSwitchCallback = void (*)(TChessProblem* problem);

// Problem types.
inline constexpr std::uint8_t PROBLEM_DIRECT_MATE = 1;
inline constexpr std::uint8_t PROBLEM_SELFMATE = 2;
inline constexpr std::uint8_t PROBLEM_MOVE_TASK = 4;  // moves from a position, no stipulation

// Pass mode bits (m_nModeBits).
inline constexpr std::uint8_t MODE_GOAL_MASK = 0x3;  // 1 the key move, 2 all solutions
inline constexpr std::uint8_t MODE_KEY_MOVE = 0x1;
inline constexpr std::uint8_t MODE_ALL_SOLUTIONS = 0x2;
inline constexpr std::uint8_t MODE_THREADS = 0x4;  // threads at the root and multithreading levels
inline constexpr std::uint8_t MODE_SET_BY_CALLER = 0x8;

inline constexpr int SOLVE_STATISTICS_WORDS = 67;
inline constexpr std::int32_t THREAD_PRIORITY_BELOW_NORMAL = -1;

// Selects the idle construction of a problem.
struct TIdleProblem {};
inline constexpr TIdleProblem IDLE_PROBLEM{};

// The solve-control fields (state, target, requests, node counters,
// stipulation, analysis and safe-mode flags) come from TSolveControl. The
// empty TBoardProblem comes first, so that the problem a board points to is
// the problem itself, at no cost (ProblemOf).
struct TChessProblem : TBoardProblem, TSolveControl {
  std::uint8_t m_nType = PROBLEM_DIRECT_MATE;
  std::int32_t m_nId = 0;
  // Owned: a TChessboard, or a TRootBoard when m_bStartBoardIsRoot is set.
  TChessboard* m_pStartBoard = nullptr;
  TChessboard* m_pCurrentBoard = nullptr;  // borrowed: where a solve starts
  std::uint8_t m_nThreadsAvailable = 1;
  std::uint8_t m_nMultithreadingLevels = 0;
  std::uint8_t m_nThreads = 1;
  std::uint8_t m_nRootWorkersDone = 0;
  TMoveList m_lExpectedAnswers;
  // A move whose check failed carries 64 on its from and to squares until
  // CheckExpectedSortWhiteMoves reports it.
  TMoveList m_lExpectedSortWhiteMoves;
  // The expected-move table the candidate filter consults under node flag
  // NF_EXPECTED_MOVE: per from-square the figure expected there and its
  // to-square (negative: no entry), and the Black king's square (255: any).
  struct TExpectedMoveTable {
    std::int8_t m_cToSquare[64];
    std::uint8_t m_ucFigure[64] = {};
    std::uint8_t m_ucBlackKingSquare = 255;
    TExpectedMoveTable() {
      for (std::int8_t& to : m_cToSquare) to = -1;
    }
  } m_ExpectedMoves;
  // The two lists above as the file wrote them.
  TWrittenMoveList m_WrittenAnswers;
  TWrittenMoveList m_WrittenSortWhiteMoves;
  std::uint8_t m_bMirrored = 0;
  std::uint8_t m_bMirrorRun = 0;
  std::uint32_t m_nRunOptions = 0;              // RO_* bits
  std::uint8_t m_nThreadsOption = 255;          // THREADS n; 255 unset
  std::int8_t m_nLevelsOption = -1;             // the m of THREADS n^m; -1 unset
  std::int16_t m_shSchedulerLevelsOption = -1;  // SCHEDULERLEVELS n; -1 unset
  std::int16_t m_shLichessLevelsOption = -1;    // LICHESSLEVELS n; -1 unset
  std::int32_t m_nGlobRegMBOption = -1;         // GLOBREGMB n; -1 unset
  std::uint8_t m_bStopRelaxOnFirstSolution = 0;
  // A thread count was proposed to the user in this solve (at most one is).
  std::uint8_t m_bThreadProposalMade = 0;
  std::string m_wsDescription;
  // The comments of the collection file that stood before this problem, as
  // they stood with their blank lines, and those inside its block, each on
  // a line of its own; UTF-8. A save writes them back before the problem,
  // in place of its own blank lines.
  std::string m_sLeadingComments;
  std::uint8_t m_nThreadModeOverride = 0;              // 0: the pass chooses its mode bits
  std::uint8_t m_nThreadsOverride = 0;                 // 0: automatic thread count
  std::atomic<std::uint8_t> m_bFirstSolutionFound{0};  // set by any solving thread
  // The root preparation of this solve took the special heuristics from
  // the position itself, not from the problem's words or the user's.
  std::uint8_t m_bHeuristicsChosenByPosition = 0;
  // Where it did: the order the root moves would take without the choice,
  // which the workers searching beside it walk.
  std::vector<TMove> m_vecExactRootOrder;
  std::vector<TMove> m_vPreferredFirstMoves;
  std::vector<bool> m_vPreferredFirstMoveEnabled;  // same index as the moves
  std::int16_t m_shGuiCheckDepth = 0;
  std::uint32_t m_nStartTick = 0;
  const TSolveOverrides* m_pPassSettings = nullptr;          // borrowed, for the length of a run
  const TRootMoveFilterSource* m_pRootMoveFilter = nullptr;  // borrowed, for the length of a run; null: none
  TMoveList m_lFoundKeyMoves;
  // Made when the first solve starts (AcquireSolveMemory) and kept after it:
  // a later analysis and the heuristics dialog start from it. Null reads as
  // an empty snapshot.
  std::unique_ptr<THeuristicSnapshot> m_HeuristicSnapshot;
  std::map<std::uint32_t, std::string> m_mapHeuristicOptions;  // SH_ bit -> words or "OFF"
  std::set<std::string> m_setRequires;
  std::set<std::string> m_setAllSolutionsRequires;
  std::atomic<std::uint8_t> m_bRegisterProbeUsed{0};  // set by any solving thread
  TRootTrace m_RootTrace;                             // the threaded root's developer trace, off by default
  // Work done by the light nodes and the register prechecks: what a reply
  // of the defence analysis cost. Raised by every solving thread.
  std::atomic<std::uint64_t> m_nCostCounter{0};
  std::int16_t m_shProbeSequence = 0;
  std::int16_t m_shQuickerMateDepth = -1;
  // Whether the probes of the defence analysis's nodes work the depth out
  // as the main search does; off, they take the plies less one move.
  std::uint8_t m_bApplyQuickerMateDepth = 0;
  std::atomic<std::uint64_t> m_nProgressCount{0};
  // Workers read it while a new heuristic pair raises it: atomic.
  std::atomic<std::uint64_t> m_nProgressTotal{0};
  std::uint8_t m_nProgressFactor = 0;
  std::atomic<float> m_fProgressPercent{0.0f};
  std::uint8_t m_nPassMode = 0;  // the hybrid phase: 0 none, 1 first phase, 2 brute-force phase
  // Lent for an all-solutions pass: the key moves the root has proven so
  // far, read by the search threads.
  std::atomic<THintMoveQueue*> m_pHintMoveQueue{nullptr};
  std::uint8_t m_bSecondPass = 0;  // two threads per level; keeps positions for restore
  std::map<std::string, TVariant> m_mapVariants;
  std::atomic<std::uint8_t> m_bSessionRunning{0};  // read by the register clean-up
  std::uint8_t m_bDepthShortcutTaken = 0;
  std::uint8_t m_bThreadSuggestionMade = 0;  // the root asked once for another thread count

  std::atomic<std::uint8_t> m_bFinished{1};  // no solve of this problem runs
  // What only a solve needs (problem_solve_state.h): made with a problem in
  // use, when a solve starts and when the start board gets a context;
  // released with that context after the solve. Null on an idle problem.
  std::unique_ptr<TProblemSolveState> m_pSolveState;
  std::uint8_t m_nModeBits = MODE_KEY_MOVE;
  std::uint8_t m_nKeyLine = 255;          // SH_KEYLINE file; 255 none
  std::uint16_t m_shKeyDiagonal = 65535;  // SH_KEYDIAGONAL; 65535 none
  // The solved-positions store, tied to the start position: made with a
  // problem in use, and for a problem of a collection when it is first shown
  // or solved (SolvedPositionsOf); null until then. Its lock's reader
  // counters are made when it is first read or a solve starts.
  std::unique_ptr<TChessboardRegister<bool>> m_SolvedPositions;
  // Set when the store was given a new start position: the interface reads
  // its files when it next shows a board of this problem, and clears it.
  std::uint8_t m_bSolvedPositionsToRead = 0;
  // The temporary register, owned by this problem (its owner pointer is the
  // problem, its temporary flag set); made on demand (GetTemporaryRegister)
  // and by a copy (the start of the copy's solve sizes it by the plies at
  // the root), released with the solve memory when it holds nothing. Null
  // while the problem has none: it then knows nothing.
  std::unique_ptr<TAggregatedTemporaryChessboardRegister> m_TemporaryRegister;
  // Search-side caches and indexes (the evaluation cache, the square-probe
  // cache, the indication squares and moves, the search's sort indications):
  // solve memory, made with the problem by the default constructor and by
  // AcquireSolveMemory, released by ReleaseSolveMemory; null reads as empty.
  std::unique_ptr<TEvaluationCache> m_mapEvaluationCache;
  std::int32_t m_nThreadPriority = THREAD_PRIORITY_BELOW_NORMAL;
  std::uint32_t m_nRequiredHeuristics = 0;
  // Special heuristics the user switched on for the solves (the console's
  // --heuristics, the heuristics dialog), added after the problem's own options.
  std::uint32_t m_uiSwitchedOnHeuristics = 0;
  std::uint8_t m_aStartCounts[10];
  std::uint8_t m_nSchedulerLevels = 1;
  TSolveScheduler* m_pScheduler = nullptr;
  std::uint8_t m_bCustomScheduler = 0;
  std::uint8_t m_bDefenceAnalysis = 0;
  // The position analysis started from the heuristics a solve's root kept:
  // its roots keep them rather than choose afresh.
  std::uint8_t m_bAnalysisKeepsHeuristics = 0;
  std::int16_t m_shAnalysisPlies = 0;
  std::uint8_t m_bAnalysisProgressOff = 0;
  std::uint8_t m_bAnalysisBeyondFound = 0;
  std::uint16_t m_nCurrentPlies = 3;
  std::uint8_t m_bLookForQuickerMate = 1;
  std::uint8_t m_nMainVariantAsSortIndications = 0;
  std::unique_ptr<TSquareProbeCache> m_mapSquareProbes;
  std::unique_ptr<TIndicationSquares> m_mapIndicationSquares;
  std::unique_ptr<TMoveSet> m_setIndicatedMoves;
  std::unique_ptr<TMoveSet> m_setIndicatedMoves2;
  std::set<std::string> m_setTags;
  std::unique_ptr<TRootMoveMap> m_pRootMoves;
  TSortIndications m_SortIndications;
  std::unique_ptr<TSortIndications> m_SearchSortIndications;
  // SOLVE_STATISTICS_WORDS words, made zeroed when the first solve starts
  // (AcquireSolveMemory) and kept after it for the result texts.
  std::unique_ptr<std::uint64_t[]> m_aSolveStatistics;
  TFoundTextCallback m_pfnFoundText = nullptr;
  TDroppedReplyCallback m_pfnDroppedReply = nullptr;
  THeuristicsPromptCallback m_pfnHeuristicsPrompt = nullptr;
  // Whether the root asks the prompt: at every root, or at the next one
  // only (taken by the root that asks).
  std::uint8_t m_bPromptHeuristics = 0;
  std::atomic<std::uint8_t> m_bPromptHeuristicsOnce{0};
  // 1 while the heuristics dialog of this problem is open: the progress
  // reports stay silent meanwhile.
  std::atomic<std::uint8_t> m_bHeuristicsDialogOpen{0};
  // The heuristics the root chose, as the window shows them ("none" for a
  // solve without special heuristics). The root thread writes it while the
  // window may read it: through the two calls below only.
  std::string m_sHeuristicsText;
  mutable TCriticalSection m_csHeuristicsText;
  void SetHeuristicsText(std::string text) {
    std::lock_guard<TCriticalSection> guard(m_csHeuristicsText);
    m_sHeuristicsText = std::move(text);
  }
  std::string HeuristicsText() const {
    std::lock_guard<TCriticalSection> guard(m_csHeuristicsText);
    return m_sHeuristicsText;
  }
  // A SH_ word given for the solve: the root takes it in place of its own
  // choice (SetSpecialHeuristicsWord). Unset: the root chooses.
  std::optional<std::uint32_t> m_oHeuristicsWord;
  // The White first moves after which the sea snake applies, and the
  // zugzwang positions of SH_ZUGZWANG by the first move reaching them.
  TFirstMoveSet m_setSeaSnakeOnlyAfter;
  TZugzwangPositionMap m_mapZugzwangPositions;
  TBoardSwitchCallback m_pfnBoardSwitch = nullptr;

  std::uint8_t m_bStartBoardIsRoot = 0;  // m_pStartBoard is a TRootBoard
  // The start board a new one replaced, kept until the next replacement: the
  // window may still paint it while a solving thread makes the new one.
  TChessboard* m_pRetiredStartBoard = nullptr;
  std::uint8_t m_bRetiredStartBoardIsRoot = 0;
  // The key-move board: the start position after the first key of the last
  // solve, on the start board's child slot (MakeKeyMoveBoard). Borrowed from
  // the start board's search context, so it goes whenever that board or
  // context goes, and when a solve starts; read it through GetKeyMoveBoard.
  TChessboard* m_pKeyMoveBoard = nullptr;

  // A problem built with a copy of the settings (defaults when none are
  // given): quick mode, scheduler levels and the like come from them.
  TChessProblem();
  explicit TChessProblem(const TEngineSettings& settings);
  // An idle problem, as a collection holds it while it is neither shown nor
  // solved: a plain start board without search context and no root-move
  // map; they are made when first needed (EnsureSearchContext,
  // AcquireSolveMemory). Everything else as the default constructor.
  explicit TChessProblem(TIdleProblem, const TEngineSettings& settings = DefaultEngineSettings());
  // Builds every member as the default constructor does, then CopyFrom.
  TChessProblem(const TChessProblem& other);
  TChessProblem& operator=(const TChessProblem& other) { return CopyFrom(other); }
  ~TChessProblem();

  // Copies the problem: its own new plain start board (with a clone of the
  // context, or a new one when the source has none), options, counters and
  // the control block's state. The description, variants, preferred first
  // moves, evaluation cache, register contents, solved-position costs and
  // status text are not copied; the copy's temporary register is its own,
  // empty and left unsized for the start of the copy's solve to size.
  TChessProblem& CopyFrom(const TChessProblem& other);

 private:
  // Steps 1 to 5 of the construction, with or without the solve-time parts.
  void Construct(bool idle, const TEngineSettings& settings);
};

// The problem the board belongs to; null for a board of none.
inline TChessProblem* ProblemOf(const TChessboard* board) { return static_cast<TChessProblem*>(board->m_pProblem); }

// The problem's temporary register, made (empty, owned by the problem) when
// it has none. Call it on the interface thread or on a solve's thread
// before its workers start; the searches read m_TemporaryRegister.
TAggregatedTemporaryChessboardRegister& GetTemporaryRegister(TChessProblem* problem);
// The register, or null while the problem has none.
inline TAggregatedTemporaryChessboardRegister* FindTemporaryRegister(const TChessProblem* problem) {
  return problem->m_TemporaryRegister.get();
}

// The problem's solved-positions store, made when it has none and tied to
// the start board as the reader ties it: its files are read when the
// interface next shows the problem. Call it where the problem is owned (the
// interface thread, or a solve's thread before its workers start).
TChessboardRegister<bool>& SolvedPositionsOf(TChessProblem* problem);
// The store, or null while the problem has none (it then knows nothing).
inline const TChessboardRegister<bool>* FindSolvedPositions(const TChessProblem* problem) {
  return problem->m_SolvedPositions.get();
}

// Gives the board a search context when it has none and it is the start
// board of a problem (an idle problem's start board is made without one),
// and the problem a solve state when it has none. True when the board has a
// context; throws std::runtime_error "Cannot allocate memory" when none can
// be had. Call it where the problem is owned (the interface thread, or a
// solve's thread before its workers start).
bool EnsureSearchContext(TChessboard* board);

// What a solve of the problem needs and an idle problem does not hold: the
// start board's search context, the reader counters of the store's lock, the
// root-move map, the temporary register, the solve state, the heuristic
// snapshot, the statistics words and the search-side caches and indexes.
// Made by the solve driver when a solve starts, before its threads; may
// throw std::bad_alloc or std::runtime_error "Cannot allocate memory".
void AcquireSolveMemory(TChessProblem* problem);
// After a solve (every thread of it has ended) or when the interface leaves
// the problem: releases the temporary register when it holds no entry (a
// filled one stays, to be saved or solved on, until it is cleared); the
// search-side caches and indexes; and the start board's search context with
// the root moves and the solve state when no board of the problem's line
// lives in the context (m_pCurrentBoard is the start board, and the board
// the interface shows, null for none, is no board of that line). Nothing
// while a solve of the problem runs (m_bFinished clear): its workers read it.
void ReleaseSolveMemory(TChessProblem* problem, const TChessboard* shownBoard);

// The start board: a plain board with its own search context for fewer than
// two threads, else a TRootBoard for `threads` on `processorCores` cores.
// Its problem pointer is the problem; the old start board is freed first.
void MakeStartBoard(TChessProblem* problem, unsigned threads, unsigned processorCores);
// Frees the start board with its search context; m_pStartBoard becomes null.
void FreeStartBoard(TChessProblem* problem);

// Makes the key-move board: a copy of the start board on its child slot for
// the problem's plies (or the overflow slot), the start board its parent,
// with the key played on it. None when the start board has no search
// context or the key cannot be played.
void MakeKeyMoveBoard(TChessProblem* problem, TMove key);
// The key-move board while its slot still holds the start position after the
// first move of the last result (the window plays its own moves on that
// slot too); null otherwise.
const TChessboard* GetKeyMoveBoard(const TChessProblem* problem);
// The start board as a TRootBoard, or null when it is a plain board.
TRootBoard* GetRootBoard(TChessProblem* problem);
const TRootBoard* GetRootBoard(const TChessProblem* problem);

// Slots of a copied problem's temporary register: fewer than 15 plies at the
// root 0x4000; fewer than 23 plies, or a memory limit of at most 8192 MB,
// 0x80000; else 0x400000.
std::uint32_t CopiedRegisterSlotCount(std::uint16_t rootPlies, std::uint64_t tempRegMemLimitMB);

// Accessors and setters.
inline std::int32_t GetProblemId(const TChessProblem* problem) { return problem->m_nId; }
inline std::uint8_t GetProblemType(const TChessProblem* problem) { return problem->m_nType; }
// Type 4 (a move task) also sets both ply counts to 255.
void SetProblemType(TChessProblem* problem, std::uint8_t type);
// Plies = current plies = 2n-1.
void SetDirectMateMoves(TChessProblem* problem, std::uint16_t moves);
// Plies = current plies = 2n+1.
void SetSelfmateMoves(TChessProblem* problem, std::uint16_t moves);
inline void ResetCurrentPlies(TChessProblem* problem) { problem->m_nCurrentPlies = problem->m_nPlies; }
inline std::uint8_t GetThreadCount(const TChessProblem* problem) { return problem->m_nThreads; }
inline TChessboard* GetCurrentBoard(const TChessProblem* problem) { return problem->m_pCurrentBoard; }
// Empties the preferred first moves; their enable bits stay as they are.
inline void ClearPreferredFirstMoves(TChessProblem* problem) { problem->m_vPreferredFirstMoves.clear(); }
inline std::vector<TMove>* GetPreferredFirstMoves(TChessProblem* problem) { return &problem->m_vPreferredFirstMoves; }
// Null while the problem has no solve state.
inline std::map<std::uint32_t, std::int64_t>* GetFirstMoveNodes(TChessProblem* problem) {
  return problem->m_pSolveState ? &problem->m_pSolveState->m_mapFirstMoveNodes : nullptr;
}
// The solve state, or null while the problem has none (an idle problem).
inline TProblemSolveState* FindSolveState(const TChessProblem* problem) {
  return problem != nullptr ? problem->m_pSolveState.get() : nullptr;
}
// "#n" for a direct mate, "s#n" for a selfmate, empty for a move task; any
// other type throws TTextError "Only mate problems (type=1) supported currently.".
std::string GetStipulationText(const TChessProblem* problem);
// The start position's placement is a key of a built-in table of known
// compositions (HasPredefinedData).
bool IsKnownProblem(const TChessProblem* problem);

// Options that pick threads or memory, limited to what the machine has.
// THREADS n: 255 (unset) stays 255.
void SetThreadsOption(TChessProblem* problem, unsigned threads);
// GLOBREGMB n: negative (unset) stays -1.
void SetGlobRegMBOption(TChessProblem* problem, std::int64_t megabytes);
// 0 (automatic) stays 0.
void SetThreadsOverride(TChessProblem* problem, unsigned threads);

// The control operations are those of TSolveControl (solve_control.h).

// The user stops the solve: m_bCancelled is set and the state becomes (3, -1).
void CancelSearch(TChessProblem* problem);
