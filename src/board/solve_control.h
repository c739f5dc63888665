#pragma once
// TSolveControl: what every thread of one solve reads to learn whether to go
// on, pause, stop or serve a manual-control request, together with the few
// solve facts the kernel and the predicates ask (stipulation bound, position
// analysis, quick mode, node counters), the solve's copy of the settings and
// the values its progress line prints. Each solve has its own: the problem
// record embeds it (it derives from it); the board reaches it through its
// search context, never through the problem.
//
// The protocol's state is private: loops read it without the lock through
// the queries and Poll, and confirm under the spin byte before acting; every
// change is one of the operations below and takes the spin byte.

#include <atomic>
#include <cstdint>
#include <limits>

#include "board/chessboard.h"
#include "board/engine_settings.h"
#include "board/move.h"
#include "board/search_context.h"
#include "platform/engine_host.h"

// The states of a solve's control block, in rising order: a request
// outranks a pause, a stop outranks everything.
enum class TSolveState : std::uint8_t {
  Run = 0,
  Pause = 1,
  Request = 2,  // a manual-control request waits to be served
  Stop = 3,
};

// Control targets: every thread, or one thread by its slot id. Slot ids are
// 16-bit; a number that does not fit is refused, never wrapped.
inline constexpr std::int16_t TARGET_ALL_THREADS = -1;
inline constexpr std::int32_t MAX_SLOT_ID = std::numeric_limits<std::int16_t>::max();
constexpr bool IsSlotId(std::int64_t id) { return id >= 0 && id <= MAX_SLOT_ID; }
constexpr bool IsControlTarget(std::int64_t target) { return target == TARGET_ALL_THREADS || IsSlotId(target); }

// The move number of a manual-control request that addresses the first
// move, whatever the stipulation.
inline constexpr std::uint16_t FIRST_MOVE_REQUEST = 599;

inline constexpr std::uint64_t NO_SOLVE_TIME_LIMIT_MS = ~std::uint64_t{0};

// A paused loop sleeps a pause step at a time; the candidate loops of the
// search node take longer steps.
inline constexpr std::uint32_t PAUSE_STEP_MS = 10;
inline constexpr std::uint32_t NODE_PAUSE_STEP_MS = 100;

// How a request reorders the list of the line it addresses.
inline constexpr std::uint8_t REQUEST_REORDER_NONE = 0;
inline constexpr std::uint8_t REQUEST_REORDER_SWAP = 1;  // any other value moves the move to the end
// How a request moves the loop's index.
inline constexpr std::uint8_t REQUEST_JUMP_TO_MOVE = 0;  // to the request's move
inline constexpr std::uint8_t REQUEST_JUMP_STAY = 1;     // n >= 2 skips n - 1 moves

// A manual-control request as posted, copied whole under the spin byte.
struct TManualRequest {
  TSolveState m_NextState = TSolveState::Run;  // the state to put back once served
  std::int16_t m_shNextTarget = 0;
  std::uint16_t m_shPlies = 0;  // the move number it addresses
  std::uint8_t m_nReorder = REQUEST_REORDER_NONE;
  std::uint8_t m_nJump = REQUEST_JUMP_TO_MOVE;
  TMove m_Move{};
};

// What TakeRequest found.
enum class TRequestTake : std::uint8_t {
  NotPending,  // no request (any longer) aimed at this slot
  Unwind,      // a request for a line above `plies`: left pending
  Stopped,     // a stop aimed at this slot is in force
  Taken,       // copied into the caller's record; the saved state is back
};

// What a stoppable loop does next.
enum class TControlVerdict : std::uint8_t {
  GoOn,    // running, or the state is aimed at another thread
  Stop,    // a stop aimed at this thread (or every thread), confirmed under the lock
  Unwind,  // a manual request for a shallower line: leave this line without a result
  Serve,   // a manual request for this line or a deeper one: the loop may take it
};

// State and target as read together.
struct TControlSnapshot {
  TSolveState m_State = TSolveState::Run;
  std::int16_t m_shTarget = TARGET_ALL_THREADS;
};

// What AimStopAt did.
enum class TAimedStop : std::uint8_t {
  Aimed,       // the stop is aimed at the slot; the state found is saved
  Busy,        // another slot's stop is in force: try again later
  StopForAll,  // every thread is stopped: nothing to aim
};

// What RaiseOwnStop did.
enum class TOwnStop : std::uint8_t {
  Raised,          // the stop is aimed at the slot; its thread lowers it (LowerOwnStop)
  AlreadyStopped,  // a stop for the slot or every thread is in force: not the caller's to lower
  Busy,            // another slot's stop is in force: try again once it is lowered
  Held,            // a pause or a request is in force: the caller leaves it be
};

// The values the console progress line of one solve prints.
struct TProgressLineValues {
  std::atomic<std::uint32_t> m_nProblemNumber{0};
  std::atomic<std::uint8_t> m_bMirroredPass{0};  // adds "(m)"
  std::atomic<std::uint32_t> m_nSeconds{0};
};

class TSolveControl {
 public:
  TSolveControl() = default;
  TSolveControl(const TSolveControl&) = delete;
  TSolveControl& operator=(const TSolveControl&) = delete;

  // Reads, without the lock.
  TSolveState State() const { return m_State.load(std::memory_order_acquire); }
  std::int16_t Target() const { return m_shTarget.load(std::memory_order_acquire); }
  TControlSnapshot Snapshot() const { return {State(), Target()}; }
  bool IsAimedAt(std::int16_t slot) const {
    const std::int16_t target = m_shTarget.load(std::memory_order_relaxed);
    return target == TARGET_ALL_THREADS || target == slot;
  }
  // The state when aimed at the slot, else run.
  TSolveState StateFor(std::int16_t slot) const {
    const TSolveState state = State();
    return state != TSolveState::Run && IsAimedAt(slot) ? state : TSolveState::Run;
  }
  bool IsWholeSolvePaused() const { return IsForAll(TSolveState::Pause); }
  bool IsStoppedForAll() const { return IsForAll(TSolveState::Stop); }
  // A pause, request or stop aimed at every thread.
  bool IsHeldForAllThreads() const {
    return m_State.load(std::memory_order_relaxed) != TSolveState::Run &&
           m_shTarget.load(std::memory_order_relaxed) == TARGET_ALL_THREADS;
  }
  // The plies from which the pending manual request applies (lines with at
  // least these plies left).
  std::uint16_t RequestPlies() const { return m_shRequestPlies.load(std::memory_order_relaxed); }

  // Under the lock: a request or a stop aimed at the slot, else run.
  TSolveState ConfirmedStateFor(std::int16_t slot);

  // The one poll of every stoppable loop. Reads the state without the lock
  // and confirms a stop or a request under it; while paused (for this slot
  // or every slot) it sleeps a pause step at a time and reads again. `plies`
  // is what the loop's line has left; toldToLeave ends the loop whatever
  // the state.
  // heldAbove says whether a pause aimed elsewhere holds this loop too (a
  // level worker's, when the pause is aimed at the thread whose node
  // started the level).
  template <typename TLeave, typename THeldAbove>
  TControlVerdict Poll(std::int16_t slot, std::uint16_t plies, std::uint32_t pauseStepMs, TLeave&& toldToLeave,
                       THeldAbove&& heldAbove) {
    for (;;) {
      if (toldToLeave()) return TControlVerdict::Stop;
      const TSolveState state = StateFor(slot);
      if (state == TSolveState::Run && !heldAbove()) return TControlVerdict::GoOn;
      if (state == TSolveState::Run || state == TSolveState::Pause) {
        SleepPauseStep(pauseStepMs);
        continue;
      }
      const TSolveState confirmed = ConfirmedStateFor(slot);
      if (confirmed == TSolveState::Stop) return TControlVerdict::Stop;
      if (confirmed == TSolveState::Request)
        return plies >= RequestPlies() ? TControlVerdict::Serve : TControlVerdict::Unwind;
    }
  }
  template <typename TLeave>
  TControlVerdict Poll(std::int16_t slot, std::uint16_t plies, std::uint32_t pauseStepMs, TLeave&& toldToLeave) {
    return Poll(slot, plies, pauseStepMs, toldToLeave, [] { return false; });
  }
  TControlVerdict Poll(std::int16_t slot, std::uint16_t plies, std::uint32_t pauseStepMs) {
    return Poll(slot, plies, pauseStepMs, [] { return false; });
  }

  // Each change takes the lock. A target that is neither every thread nor
  // a slot id is refused (false) and changes nothing.
  // Refused while the state is a stop; else stores state and target.
  bool SetState(TSolveState state, std::int32_t target);
  // Refused when the current state is higher, or equal with a target that
  // is neither every thread nor the stored one; else stores both.
  bool SetStateIfHigher(TSolveState state, std::int32_t target);
  // A stop of every thread, always.
  void StopAll();
  // The user's stop: marks the solve cancelled and stops every thread.
  void Cancel();
  // A new solve starts: nothing cancelled, every thread runs.
  void StartRun();
  // A run of the solve starts: every thread runs unless the user stopped
  // the solve (a stop left by an earlier run must not end this one).
  void RestartUnlessCancelled();
  // Stores state and target whatever the current state.
  void ForceState(TSolveState state, std::int16_t target);
  // A thread stops its own line: from run, a stop aimed at the slot. Any
  // other state is left as it is, so that no pause or request of the user
  // is lost and no other thread's stop is overwritten. A number that is no
  // slot id is held.
  TOwnStop RaiseOwnStop(std::int16_t slot);
  // The thread lowers the stop it raised for its slot once its line has
  // unwound: run, while that stop is still the state; whatever was set
  // since stays.
  void LowerOwnStop(std::int16_t slot);
  // A pending manual request becomes run; other states stay.
  void ClearRequest();
  // A manual-control request to one worker or every thread: the current
  // state and target are kept for when it is served, the request is stored
  // and the state becomes (request, slot). FIRST_MOVE_REQUEST addresses the
  // first move, stored as (plies + 1) / 2. Refused for a bad slot.
  bool PostRequest(std::int32_t slot, std::uint16_t moveNumber, std::uint8_t reorder, std::uint8_t jump, TMove move);
  // A request aimed at the slot (or every thread) that addresses `plies` or
  // a shallower move number than the caller's is copied and served at once
  // by putting back the state it saved (a saved request becomes run), so
  // that one thread serves it, from one consistent copy.
  TRequestTake TakeRequest(std::int16_t slot, std::uint16_t plies, TManualRequest& request);
  // A level stops one of its workers: unless another slot's stop or a stop
  // of every thread is in force, saves the state found and aims a stop at
  // the slot. lastAimed is a slot whose stop may be overridden.
  TAimedStop AimStopAt(std::int16_t slot, std::int16_t lastAimed, TControlSnapshot& saved);
  // Puts `back` in place of the stop aimed at the slot, if that is still
  // the state.
  void RestoreAimedStop(std::int16_t slot, TControlSnapshot back);
  // A copy of a problem takes the control state of its source, unlocked.
  void CopyControlFrom(const TSolveControl& other);
  // No thread holds the lock.
  bool IsUnlocked() const { return m_bSpinLock.load(std::memory_order_acquire) == 0; }

  // The user stopped the solve (Cancel); changed under the lock, read
  // without it by the solve's threads.
  std::atomic<std::uint8_t> m_bCancelled{0};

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
  TProgressLineValues m_ProgressLine;

  // Written by the solve's threads as they search. They share a cache line
  // with fields that every thread reads, and no padding keeps them apart:
  // the workers hand their visits over in batches (search/solve_counters.h),
  // so the line is seldom written, and every problem of an open collection
  // carries this record, which must stay small.
  std::atomic<std::uint64_t> m_nNodeCount{0};
  std::atomic<std::uint64_t> m_nNodeCount2{0};
  // The settings this solve reads; only RefreshEngineSettings changes them,
  // and never while the solve's threads run.
  TEngineSettings m_Settings;

  std::uint16_t m_nPlies = 3;  // the stipulation: 2n-1 for #n, 2n+1 for s#n, 255 for a move task
  std::uint8_t m_bPositionAnalysis = 0;
  std::uint8_t m_bAllSolutionsSought = 0;  // the solve seeks every key, not the first
  // 0: the register may answer in quick mode. One per solve: a root worker
  // that gives up a doubtful heuristic turns it on for every worker while
  // the others read it.
  std::atomic<std::uint8_t> m_bSafeMode{0};

  // Where the solve's messages, questions and progress go; null: nowhere.
  IEngineHost* m_pHost = nullptr;

 private:
  class TLock;
  bool IsForAll(TSolveState state) const {
    return State() == state && m_shTarget.load(std::memory_order_acquire) == TARGET_ALL_THREADS;
  }
  // Target first: a loop that sees the new state finds its target already there.
  void Store(TSolveState state, std::int16_t target) {
    m_shTarget.store(target, std::memory_order_relaxed);
    m_State.store(state, std::memory_order_release);
  }
  static void SleepPauseStep(std::uint32_t ms);

  // Loops read state and target without the lock and confirm under the
  // spin byte before acting; every change takes it.
  std::atomic<std::uint8_t> m_bSpinLock{0};
  std::atomic<TSolveState> m_State{TSolveState::Run};
  std::atomic<std::int16_t> m_shTarget{TARGET_ALL_THREADS};
  // The request is written and read whole under the spin byte; its move
  // number is also read alone, without the lock, as a hint by loops
  // deciding whether to unwind.
  TManualRequest m_Request;
  std::atomic<std::uint16_t> m_shRequestPlies{0};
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

// The whole solve is paused; false outside a solve.
inline bool IsWholeSolvePaused(const TSolveControl* control) {
  return control != nullptr && control->IsWholeSolvePaused();
}

// The time limit ends the solve now: its deadline has passed and the solve
// is not paused as a whole (a paused solve is stopped once it resumes).
inline bool IsSolveTimeUp(const TSolveControl* control, std::uint64_t now) {
  return IsSolveDeadlinePassed(control, now) && !control->IsWholeSolvePaused();
}

// The poll of a loop on a board of a solve, which serves no request: a
// request for its line or a deeper one lets it go on. A board outside a
// solve always goes on.
inline TControlVerdict PollSolveControl(const TChessboard* board, std::uint32_t pauseStepMs = PAUSE_STEP_MS) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return TControlVerdict::GoOn;
  const TControlVerdict verdict =
      control->Poll(board->m_pSearchContext->m_State->m_Thread.m_shSlotId, board->m_usPliesLeft, pauseStepMs);
  return verdict == TControlVerdict::Serve ? TControlVerdict::GoOn : verdict;
}

// The plain read of a stop for every thread, for probes that only need to
// give up early.
inline bool IsSolveStopped(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->State() == TSolveState::Stop;
}

// A stop for every thread, read without the lock and confirmed under it:
// the poll of the root's analyses, which serve no request.
inline bool IsSolveStoppedForAllThreads(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr || !control->IsStoppedForAll()) return false;
  return control->ConfirmedStateFor(TARGET_ALL_THREADS) == TSolveState::Stop && control->Target() == TARGET_ALL_THREADS;
}

inline bool IsPositionAnalysis(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  return control != nullptr && control->m_bPositionAnalysis != 0;
}
