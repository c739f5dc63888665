/*
 * Carries out the changes to a solve's control state, which polling loops read without the lock.
 * Changes run under one spin byte, so a decision and the store that follows it cannot be split by
 * another thread. Manual requests and aimed stops save the state and target they displace, so that
 * both can be put back later. The deadline functions at the end work outside that lock, on atomics
 * of their own.
 */
#include "board/solve_control.h"

#include <chrono>
#include <thread>

#include "platform/spin_wait.h"

class TSolveControl::TLock {
 public:
  // Held for a scope, so early returns release the byte too. While holding it, the methods here
  // call only helpers that do not take it, such as Store, StateFor and Snapshot.
  explicit TLock(TSolveControl* control) : m_pFlag(&control->m_bSpinLock) { AcquireSpinFlag(*m_pFlag); }
  ~TLock() { ReleaseSpinFlag(*m_pFlag); }
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;

 private:
  std::atomic<std::uint8_t>* m_pFlag;
};

void TSolveControl::SleepPauseStep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TSolveState TSolveControl::ConfirmedStateFor(std::int16_t slot) {
  // The unlocked look spares running and paused loops the lock. State and target are separate
  // atomics, so a stop or request seen here may be a mixed pair and is read again under the lock.
  if (StateFor(slot) <= TSolveState::Pause) return TSolveState::Run;
  TLock lock(this);
  const TSolveState state = StateFor(slot);
  return state > TSolveState::Pause ? state : TSolveState::Run;
}

bool TSolveControl::SetState(TSolveState state, std::int32_t target) {
  if (!IsControlTarget(target)) return false;
  TLock lock(this);
  // A stop is final for this call; leaving it takes another operation, such as StartRun or
  // LowerOwnStop.
  if (m_State.load(std::memory_order_relaxed) == TSolveState::Stop) return false;
  Store(state, static_cast<std::int16_t>(target));
  return true;
}

bool TSolveControl::SetStateIfHigher(TSolveState state, std::int32_t target) {
  if (!IsControlTarget(target)) return false;
  TLock lock(this);
  const TSolveState current = m_State.load(std::memory_order_relaxed);
  if (current > state) return false;
  // At equal rank only a repeat or a widening passes: with a pause on slot 2, a pause for slot 5
  // is refused, one for every thread is stored.
  if (current == state && target != TARGET_ALL_THREADS && target != m_shTarget.load(std::memory_order_relaxed))
    return false;
  Store(state, static_cast<std::int16_t>(target));
  return true;
}

void TSolveControl::StopAll() {
  TLock lock(this);
  Store(TSolveState::Stop, TARGET_ALL_THREADS);
}

void TSolveControl::Cancel() {
  TLock lock(this);
  m_bCancelled = 1;
  Store(TSolveState::Stop, TARGET_ALL_THREADS);
}

void TSolveControl::StartRun() {
  TLock lock(this);
  m_bCancelled = 0;
  Store(TSolveState::Run, TARGET_ALL_THREADS);
}

void TSolveControl::RestartUnlessCancelled() {
  TLock lock(this);
  if (m_bCancelled == 0) Store(TSolveState::Run, TARGET_ALL_THREADS);
}

void TSolveControl::ForceState(TSolveState state, std::int16_t target) {
  TLock lock(this);
  Store(state, target);
}

TOwnStop TSolveControl::RaiseOwnStop(std::int16_t slot) {
  // Aimed at no slot, the stop would stop every thread.
  if (!IsSlotId(slot)) return TOwnStop::Held;
  TLock lock(this);
  const TSolveState state = m_State.load(std::memory_order_relaxed);
  if (state == TSolveState::Stop) return IsAimedAt(slot) ? TOwnStop::AlreadyStopped : TOwnStop::Busy;
  if (state != TSolveState::Run) return TOwnStop::Held;
  Store(TSolveState::Stop, slot);
  return TOwnStop::Raised;
}

void TSolveControl::LowerOwnStop(std::int16_t slot) {
  TLock lock(this);
  if (m_State.load(std::memory_order_relaxed) != TSolveState::Stop ||
      m_shTarget.load(std::memory_order_relaxed) != slot)
    return;
  // The target stays on the slot, which does no harm: StateFor answers run for the run state
  // whatever the target.
  m_State.store(TSolveState::Run, std::memory_order_release);
}

void TSolveControl::ClearRequest() {
  TLock lock(this);
  // Unlike TakeRequest, this drops the state saved with the request instead of putting it back.
  if (m_State.load(std::memory_order_relaxed) == TSolveState::Request)
    m_State.store(TSolveState::Run, std::memory_order_release);
}

bool TSolveControl::PostRequest(std::int32_t slot, std::uint16_t moveNumber, std::uint8_t reorder, std::uint8_t jump,
                                TMove move) {
  if (!IsControlTarget(slot)) return false;
  TLock lock(this);
  // Saved before Store below overwrites them. If a request is already pending, the saved state is
  // itself Request, which TakeRequest turns into Run.
  m_Request.m_NextState = m_State.load(std::memory_order_relaxed);
  m_Request.m_shNextTarget = m_shTarget.load(std::memory_order_relaxed);
  // With 5 plies, FIRST_MOVE_REQUEST becomes (5 + 1) / 2 = 3.
  const std::uint16_t plies =
      moveNumber == FIRST_MOVE_REQUEST ? static_cast<std::uint16_t>((m_nPlies + 1) / 2) : moveNumber;
  m_Request.m_shPlies = plies;
  // Stored before the state's release store, so a loop that sees this request in the state also
  // finds its move number.
  m_shRequestPlies.store(plies, std::memory_order_relaxed);
  m_Request.m_nReorder = reorder;
  m_Request.m_nJump = jump;
  m_Request.m_Move = move;
  Store(TSolveState::Request, static_cast<std::int16_t>(slot));
  return true;
}

TRequestTake TSolveControl::TakeRequest(std::int16_t slot, std::uint16_t plies, TManualRequest& request) {
  TLock lock(this);
  const TSolveState state = m_State.load(std::memory_order_relaxed);
  if (!IsAimedAt(slot)) return TRequestTake::NotPending;
  if (state == TSolveState::Stop) return TRequestTake::Stopped;
  if (state != TSolveState::Request) return TRequestTake::NotPending;
  const std::uint16_t requestPlies = m_shRequestPlies.load(std::memory_order_relaxed);
  // For a request at 3, a line with 2 plies left unwinds and leaves it pending, while lines with 3
  // or 5 may take it.
  if (plies < requestPlies) return TRequestTake::Unwind;
  request = m_Request;
  request.m_shPlies = requestPlies;
  // A request saved as the state to return to would be served forever.
  const TSolveState next = request.m_NextState == TSolveState::Request ? TSolveState::Run : request.m_NextState;
  Store(next, request.m_shNextTarget);
  return TRequestTake::Taken;
}

TAimedStop TSolveControl::AimStopAt(std::int16_t slot, std::int16_t lastAimed, TControlSnapshot& saved) {
  TLock lock(this);
  saved = Snapshot();
  if (saved.m_State == TSolveState::Stop && saved.m_shTarget == TARGET_ALL_THREADS) return TAimedStop::StopForAll;
  // With a stop on slot 4, a call for slot 6 passes when lastAimed is 4 and saves that stop; when
  // lastAimed is 5 it is Busy.
  if (saved.m_State == TSolveState::Stop && saved.m_shTarget != lastAimed && saved.m_shTarget != slot)
    return TAimedStop::Busy;
  // Target before state: in the other order, a loop could pair the new stop with an old target of
  // every thread.
  m_shTarget.store(slot, std::memory_order_release);
  m_State.store(TSolveState::Stop, std::memory_order_release);
  return TAimedStop::Aimed;
}

void TSolveControl::RestoreAimedStop(std::int16_t slot, TControlSnapshot back) {
  TLock lock(this);
  const TControlSnapshot now = Snapshot();
  // A stop for every thread set in the meantime has a different target, so it is not undone here.
  if (now.m_State != TSolveState::Stop || now.m_shTarget != slot) return;
  m_shTarget.store(back.m_shTarget, std::memory_order_release);
  m_State.store(back.m_State, std::memory_order_release);
}

void TSolveControl::CopyControlFrom(const TSolveControl& other) {
  // The source's cancel mark changes under its lock while its solve runs.
  const std::uint8_t cancelled = [&other]() -> std::uint8_t {
    // The cast is needed because locking writes the source's spin byte. The lock ends with the
    // lambda.
    TLock lock(const_cast<TSolveControl*>(&other));
    return other.m_bCancelled;
  }();
  // The byte is reset, not copied, since the source may be locked at this moment. This object's
  // own lock is not taken, so no other thread may be using it yet.
  m_bSpinLock.store(0, std::memory_order_relaxed);
  m_State.store(other.m_State.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_shTarget.store(other.m_shTarget.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_shRequestPlies.store(other.m_shRequestPlies.load(std::memory_order_relaxed), std::memory_order_relaxed);
  m_bCancelled = cancelled;
}

void SetSolveDeadline(TSolveControl* control, std::uint64_t startTick, std::int64_t limitSeconds,
                      const std::atomic<std::uint64_t>* credited) {
  // The pointer is kept, not the value: credit added later still moves the deadline, and the
  // counter must outlive these reads.
  control->m_pCreditedMs = credited;
  control->m_ullDeadlineStartTick.store(startTick, std::memory_order_relaxed);
  // Stored last with release, so a reader that acquires this limit also sees the start tick and
  // the credit pointer set above.
  control->m_ullTimeLimitMs.store(
      limitSeconds < 0 ? NO_SOLVE_TIME_LIMIT_MS : static_cast<std::uint64_t>(limitSeconds) * 1000,
      std::memory_order_release);
}

std::uint64_t MillisecondsToSolveDeadline(const TSolveControl* control, std::uint64_t now) {
  const std::uint64_t limit = control->m_ullTimeLimitMs.load(std::memory_order_acquire);
  // Returned before the sum below, which would wrap around with the largest value as its limit.
  if (limit == NO_SOLVE_TIME_LIMIT_MS) return NO_SOLVE_TIME_LIMIT_MS;
  const std::uint64_t credited =
      control->m_pCreditedMs != nullptr ? control->m_pCreditedMs->load(std::memory_order_relaxed) : 0;
  // Start 1000, limit 5000 and credit 2000 give 8000: at 7500 there are 500 ms left, from 8000 on
  // 0. The comparison keeps the unsigned subtraction from wrapping.
  const std::uint64_t deadline = control->m_ullDeadlineStartTick.load(std::memory_order_relaxed) + limit + credited;
  return now >= deadline ? 0 : deadline - now;
}
