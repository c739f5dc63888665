#include "forcedmate/forced_mate_root_search.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "board/evasions.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "forcedmate/forced_mate_root.h"
#include "heuristics/heuristic_settings_edits.h"
#include "predicates/side_move_lists.h"
#include "problem/position_legality.h"
#include "search/node_control.h"
#include "search/root_key_verification.h"
#include "search/short_mate_register.h"

namespace {

constexpr int kHighestLevel = 9;
constexpr unsigned kMostThreads = 255;

// A verified key makes the root a certain mate within its plies: stored as
// the search without heuristics would store it.
void StoreVerifiedRootMate(const TChessboard* board) {
  TChessboard exact = *board;
  exact.m_uiSpecialHeuristics = 0;
  exact.m_iHeuristicsKey = 0;
  short_mate_register::StoreVerdict(&exact, exact.m_usPliesLeft, true);
}

// What the threads of one level share: the moves, the next index, the keys.
class TLevelRun {
 public:
  TLevelRun(const std::vector<TMove>& moves, bool allSolutions, TForcedMateRootSearchResult& result)
      : m_Moves(moves), m_bAll(allSolutions), m_Result(result) {}

  // Tries moves on the thread's board until none is left, a key ends a
  // first-solution search, or a stop.
  void Work(TChessboard* board) {
    for (;;) {
      if (!m_bAll && m_bFound.load(std::memory_order_acquire)) return;
      const std::size_t i = m_Next.fetch_add(1, std::memory_order_relaxed);
      if (i >= m_Moves.size()) return;
      const std::uint8_t proven = RunFindForcedMateRoot<false>(board, m_Moves[i]);
      // A search cut short proves nothing, whatever it answered.
      if (IsSearchInterrupted(board)) {
        m_bStopped.store(true, std::memory_order_release);
        return;
      }
      if (proven == 0) continue;
      // The forced-mate root may have left Black replies out: a key only
      // once the move mates against every reply.
      const TKeyCheck check = VerifyRootKey<false>(*board, m_Moves[i]);
      if (check == TKeyCheck::Interrupted) {
        m_bStopped.store(true, std::memory_order_release);
        return;
      }
      if (check != TKeyCheck::Confirmed) continue;
      StoreVerifiedRootMate(board);
      std::lock_guard lock(m_Mutex);
      // A first-solution search reports one key, the first proven.
      if (!m_bAll && !m_Result.m_vKeys.empty()) return;
      m_Result.m_vKeys.push_back(m_Moves[i]);
      m_bFound.store(true, std::memory_order_release);
    }
  }

  bool Stopped() const { return m_bStopped.load(std::memory_order_acquire); }

 private:
  const std::vector<TMove>& m_Moves;
  const bool m_bAll;
  TForcedMateRootSearchResult& m_Result;
  std::atomic<std::size_t> m_Next{0};
  std::atomic<bool> m_bFound{false};
  std::atomic<bool> m_bStopped{false};
  std::mutex m_Mutex;
};

// A worker's own board, with a clone of the start board's context.
struct TWorkerBoard {
  explicit TWorkerBoard(const TChessboard* start) : m_Board(*start) {
    m_Board.m_pSearchContext = CloneSearchContext(start->m_pSearchContext, &m_Board);
  }
  TWorkerBoard(const TWorkerBoard&) = delete;
  TWorkerBoard& operator=(const TWorkerBoard&) = delete;
  ~TWorkerBoard() { FreeSearchContext(&m_Board); }
  TChessboard m_Board;
};

void RunLevel(TChessboard* start, unsigned threads, TLevelRun& run) {
  if (threads <= 1) {
    run.Work(start);
    return;
  }
  std::vector<std::unique_ptr<TWorkerBoard>> boards;
  for (unsigned t = 0; t < threads; ++t) boards.push_back(std::make_unique<TWorkerBoard>(start));
  std::vector<std::thread> workers;
  std::exception_ptr failure;
  std::mutex failureLock;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, board = &boards[t]->m_Board] {
      try {
        run.Work(board);
      } catch (...) {
        std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
        // The other workers end at their next poll.
        SolveControlOf(board)->StopAll();
      }
    });
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

std::vector<TMove> LegalWhiteMoves(TChessboard* board) {
  TMove moves[MAX_MOVES];
  std::uint8_t count = ListWhiteMovesOfSide(board, moves);
  if (count > 0) count = DropIllegalWhiteMoves(board, moves, count);
  return {moves, moves + count};
}

}  // namespace

void CheckForcedMateRootSearchSettings(const TForcedMateRootSearchSettings& s) {
  if (s.m_iLevel < 0 || s.m_iLevel > kHighestLevel)
    throw std::invalid_argument("the forced-mate level must be a number from 0 to 9");
  if (s.m_iRelaxCount < 0 || s.m_iLevel + s.m_iRelaxCount > kHighestLevel)
    throw std::invalid_argument("the forced-mate level and its relax count together must not exceed 9");
  if (s.m_uThreads < 1 || s.m_uThreads > kMostThreads)
    throw std::invalid_argument("the thread count must be a number from 1 to 255");
}

namespace {

// The start board as the forced-mate root searches it: under
// SH_FINDFORCEDMATE alone, without the other heuristics.
void SetUpForcedMateStart(TChessboard* start) {
  start->m_ucSearchMode = 1;
  start->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
  TForcedMateSettings settings = ForcedMateSettingsOf(start);
  settings.m_cForcedMateWithOtherHeuristics = 0;
  settings.m_bForcedMateInitialEdgePass = false;
  settings.m_bForcedMateCycleTwice = false;
  SetForcedMateSettings(start, settings);
}

}  // namespace

TForcedMateRootSearchResult SearchForcedMateRootMoves(TChessboard* start,
                                                      const TForcedMateRootSearchSettings& settings) {
  CheckForcedMateRootSearchSettings(settings);
  SetUpForcedMateStart(start);
  TForcedMateRootSearchResult result;
  std::vector<TMove> open = LegalWhiteMoves(start);
  for (int level = settings.m_iLevel; level <= settings.m_iLevel + settings.m_iRelaxCount; ++level) {
    SetForcedMateLevel(start, static_cast<std::int8_t>(level));
    // The key of the forced-mate switch holds the level.
    start->m_iHeuristicsKey = ComputeHeuristicsKey(start);
    TLevelRun run(open, settings.m_bAllSolutions, result);
    RunLevel(start, settings.m_uThreads, run);
    if (run.Stopped()) {
      result.m_bStopped = true;
      break;
    }
    if (!settings.m_bAllSolutions && !result.m_vKeys.empty()) break;
    std::erase_if(open, [&](const TMove& m) {
      return std::any_of(result.m_vKeys.begin(), result.m_vKeys.end(),
                         [&](const TMove& k) { return MovesEqual(k, m); });
    });
  }
  return result;
}
