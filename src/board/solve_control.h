#pragma once
// TSolveControl: what every thread of one solve reads to learn whether to go
// on, pause, stop or serve a manual-control request, together with the few
// solve facts the kernel and the predicates ask (stipulation bound, position
// analysis, quick mode, node counters) and the solve's copy of the settings.
// The problem record embeds it (it derives from it, so the fields keep their
// names); the board reaches it through its search context, never through the
// problem.
//
// Search loops read the state and target without the lock and confirm under
// the spin byte before acting; every change takes the spin byte.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/engine_settings.h"
#include "board/move.h"
#include "board/search_context.h"
#include "platform/engine_host.h"

// Control states.
inline constexpr std::uint8_t SEARCH_RUN = 0;
inline constexpr std::uint8_t SEARCH_PAUSE = 1;
inline constexpr std::uint8_t SEARCH_MANUAL_REQUEST = 2;
inline constexpr std::uint8_t SEARCH_STOP = 3;
inline constexpr std::int16_t TARGET_ALL_THREADS = -1;

inline constexpr std::uint64_t NO_SOLVE_TIME_LIMIT_MS = ~std::uint64_t{0};

// A manual-control request as posted, copied whole under the spin byte.
struct TManualRequest {
  std::uint8_t m_nNextStatus = 0;
  std::int16_t m_shNextTarget = 0;
  std::uint16_t m_shPlies = 0;
  std::uint8_t m_nReorder = 0;
  std::uint8_t m_nJump = 0;
  TMove m_Move{};
};

struct TSolveControl {
  std::atomic<std::uint8_t> m_bSpinLock{0};
  std::atomic<std::uint8_t> m_nSearchStatus{SEARCH_RUN};           // 0 run, 1 pause, 2 manual request, 3 stop
  std::atomic<std::int16_t> m_shStatusTarget{TARGET_ALL_THREADS};  // -1 every thread, else a slot id
  // The manual request's fields are written and read whole under the spin
  // byte (TakeManualRequest); the move number is also read alone, without
  // the lock, as a hint by loops deciding whether to unwind.
  std::uint8_t m_nRequestNextStatus = 0;           // manual request: state once served
  std::int16_t m_shRequestNextTarget = 0;          // manual request: target once served
  std::atomic<std::uint16_t> m_shRequestPlies{0};  // manual request: the move number it addresses
  std::uint8_t m_nRequestReorder = 0;              // 0 none, 1 swap with the next, else move to the end
  std::uint8_t m_nRequestJump = 0;                 // 0 go to m_RequestMove, 1 same move, n skip n-1
  TMove m_RequestMove{};

  // The solve's one deadline, fixed when the solve starts; every party that
  // may stop the solve at its time limit reads it (IsSolveDeadlinePassed).
  std::atomic<std::uint64_t> m_ullDeadlineStartTick{0};
  std::atomic<std::uint64_t> m_ullTimeLimitMs{NO_SOLVE_TIME_LIMIT_MS};
  // Milliseconds credited to the limit while the solve runs (dialog time).
  const std::atomic<std::uint64_t>* m_pCreditedMs = nullptr;
  // Written by the root driver as it returns: 1 when it left some root move
  // undecided (a stop, a worker cut short) without having what was asked
  // (the one key of a single-solution run, the keys a stop rule wants).
  // Whether a solve was cut is read here, never from a clock.
  std::atomic<std::uint8_t> m_bRootCut{0};

  std::atomic<std::uint64_t> m_nNodeCount{0};
  std::atomic<std::uint64_t> m_nNodeCount2{0};
  // The settings this solve reads; only RefreshEngineSettings changes them,
  // and never while the solve's threads run.
  TEngineSettings m_Settings;

  std::uint16_t m_nPlies = 3;  // the stipulation: 2n-1 for #n, 2n+1 for s#n, 255 for a move task
  std::uint8_t m_bPositionAnalysis = 0;
  std::uint8_t m_bSafeMode = 0;  // 0: the register may answer in quick mode

  // Where the solve's messages, questions and progress go; null: nowhere.
  IEngineHost* m_pHost = nullptr;

  TSolveControl() = default;
  TSolveControl(const TSolveControl&) = delete;
  TSolveControl& operator=(const TSolveControl&) = delete;
};

// The solve the board's thread works for; null for a board outside a solve.
inline TSolveControl* SolveControlOf(const TChessboard* board) {
  return board->m_pSearchContext != nullptr ? board->m_pSearchContext->m_pSolveControl : nullptr;
}

// The host of the solve; NoEngineHost outside one or without a host.
inline IEngineHost& HostOf(const TSolveControl* control) {
  return HostOrNone(control != nullptr ? control->m_pHost : nullptr);
}
inline IEngineHost& HostOf(const TChessboard* board) {
  return HostOf(board != nullptr ? SolveControlOf(board) : nullptr);
}

// Reports a search's progress (board, null) or the end of a thread (null,
// its key) to the host of the solve the board or the key works for. True
// when a host received it.
inline bool ReportEngineProgress(TChessboard* board, const TChessboard* threadKey = nullptr) {
  const TChessboard* owner = board != nullptr ? board : threadKey;
  const TSolveControl* control = owner != nullptr ? SolveControlOf(owner) : nullptr;
  if (control == nullptr || control->m_pHost == nullptr) return false;
  control->m_pHost->ReportProgress(board, threadKey);
  return true;
}

// Ties the board's context (and so every board searched on it) to a solve.
inline void AttachSolveControl(TChessboard* board, TSolveControl* control) {
  if (board->m_pSearchContext != nullptr) board->m_pSearchContext->m_pSolveControl = control;
}

// Takes a copy of the settings: when a problem is built or a solve starts.
inline void RefreshEngineSettings(TSolveControl* control, const TEngineSettings& settings) {
  control->m_Settings = settings;
}

// The settings of the solve the board's thread works for; the defaults for
// a board outside a solve.
inline const TEngineSettings& EngineSettingsOf(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? control->m_Settings : DefaultEngineSettings();
}

// Each operation takes the spin byte.
// Refused (false) while the state is a stop; else stores state and target.
bool SetSearchStatus(TSolveControl* control, std::uint8_t state, std::int16_t target);
// Refused when the current state is higher, or equal with a target that is
// neither -1 nor the stored one; else stores both.
bool SetSearchStatusIfHigher(TSolveControl* control, std::uint8_t state, std::int16_t target);
// (3, -1), always.
void StopSearch(TSolveControl* control);
// A pending manual request (state 2) becomes run (0); other states stay.
void ClearManualControlRequest(TSolveControl* control);
// A manual-control request to one worker: the current state and target are
// kept for when it is served, the request fields are set and the state
// becomes (2, slot). A move number of 599 addresses the first move, stored
// as (plies + 1) / 2.
void PostManualControlRequest(TSolveControl* control, std::int16_t slot, std::uint16_t moveNumber, std::uint8_t reorder,
                              std::uint8_t jump, TMove move);

// What TakeManualRequest found.
enum class TRequestTake : std::uint8_t {
  NotPending,  // no request (any longer) aimed at this slot
  Unwind,      // a request for a line above `plies`: left pending
  Stopped,     // a stop aimed at this slot is in force
  Taken,       // copied into the caller's record; the saved state is back
};

// Under the spin byte: a request aimed at the slot (or every thread) that
// addresses `plies` or a shallower move number than the caller's is copied
// and served at once by putting back the state it saved (a saved request
// becomes run), so that one thread serves it, from one consistent copy.
TRequestTake TakeManualRequest(TSolveControl* control, std::int16_t slot, std::uint16_t plies, TManualRequest& request);

// Fixes the solve's deadline: limitSeconds after startTick (ticks of
// GetTickCount64), plus whatever `credited` holds when it is read; a
// negative limit is none.
void SetSolveDeadline(TSolveControl* control, std::uint64_t startTick, std::int64_t limitSeconds,
                      const std::atomic<std::uint64_t>* credited);
inline bool HasSolveTimeLimit(const TSolveControl* control) {
  return control != nullptr && control->m_ullTimeLimitMs.load(std::memory_order_relaxed) != NO_SOLVE_TIME_LIMIT_MS;
}
// Milliseconds from `now` to the deadline, 0 once passed; the largest
// value without a limit.
std::uint64_t MillisecondsToSolveDeadline(const TSolveControl* control, std::uint64_t now);
inline bool IsSolveDeadlinePassed(const TSolveControl* control, std::uint64_t now) {
  return HasSolveTimeLimit(control) && MillisecondsToSolveDeadline(control, now) == 0;
}

// State 1 aimed at every thread.
inline bool IsWholeSolvePaused(const TSolveControl* control) {
  return control != nullptr && control->m_nSearchStatus.load() == SEARCH_PAUSE &&
         control->m_shStatusTarget.load() == TARGET_ALL_THREADS;
}

// The time limit ends the solve now: its deadline has passed and the solve
// is not paused as a whole (a paused solve is stopped once it resumes).
inline bool IsSolveTimeUp(const TSolveControl* control, std::uint64_t now) {
  return IsSolveDeadlinePassed(control, now) && !IsWholeSolvePaused(control);
}

// What a stoppable loop does next.
enum class TControlVerdict : std::uint8_t {
  GoOn,    // running, or the state is aimed at another thread
  Stop,    // a stop aimed at this thread (or every thread), confirmed under the lock
  Unwind,  // a manual request for a shallower ply: leave this line without a result
};

// Paused loops sleep 10 ms at a time; the candidate loops of the search
// node 100 ms.
inline constexpr std::uint32_t PAUSE_STEP_MS = 10;
inline constexpr std::uint32_t NODE_PAUSE_STEP_MS = 100;

// The one polling routine of every stoppable loop. Reads the state without
// the lock and confirms a stop under it; while paused (for this thread or
// every thread) it sleeps a pause step at a time and reads again. A board
// outside a solve always goes on.
TControlVerdict PollSolveControl(const TChessboard* board, std::uint32_t pauseStepMs = PAUSE_STEP_MS);

// The plain read of a stop for every thread, for probes that only need to
// give up early.
inline bool IsSolveStopped(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->m_nSearchStatus.load(std::memory_order_relaxed) == SEARCH_STOP;
}

inline bool IsPositionAnalysis(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->m_bPositionAnalysis != 0;
}
