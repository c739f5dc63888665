#include "board/solve_control.h"

#include <chrono>
#include <thread>

#include "platform/spin_wait.h"

namespace {

constexpr std::uint16_t FIRST_MOVE_REQUEST = 599;

class TControlLock {
 public:
  explicit TControlLock(TSolveControl* control) : m_pFlag(&control->m_bSpinLock) { AcquireSpinFlag(*m_pFlag); }
  ~TControlLock() { ReleaseSpinFlag(*m_pFlag); }
  TControlLock(const TControlLock&) = delete;
  TControlLock& operator=(const TControlLock&) = delete;

 private:
  std::atomic<std::uint8_t>* m_pFlag;
};

void StoreState(TSolveControl* control, std::uint8_t state, std::int16_t target) {
  // Target first: a loop that sees the new state finds its target already there.
  control->m_shStatusTarget.store(target, std::memory_order_relaxed);
  control->m_nSearchStatus.store(state, std::memory_order_release);
}

bool IsAimedAt(std::int16_t target, std::int16_t slot) { return target == TARGET_ALL_THREADS || target == slot; }

}  // namespace

bool SetSearchStatus(TSolveControl* control, std::uint8_t state, std::int16_t target) {
  TControlLock lock(control);
  if (control->m_nSearchStatus.load(std::memory_order_relaxed) == SEARCH_STOP) return false;
  StoreState(control, state, target);
  return true;
}

bool SetSearchStatusIfHigher(TSolveControl* control, std::uint8_t state, std::int16_t target) {
  TControlLock lock(control);
  const std::uint8_t current = control->m_nSearchStatus.load(std::memory_order_relaxed);
  if (current > state) return false;
  if (current == state && target != TARGET_ALL_THREADS &&
      target != control->m_shStatusTarget.load(std::memory_order_relaxed))
    return false;
  StoreState(control, state, target);
  return true;
}

void StopSearch(TSolveControl* control) {
  TControlLock lock(control);
  StoreState(control, SEARCH_STOP, TARGET_ALL_THREADS);
}

void ClearManualControlRequest(TSolveControl* control) {
  TControlLock lock(control);
  if (control->m_nSearchStatus.load(std::memory_order_relaxed) == SEARCH_MANUAL_REQUEST)
    control->m_nSearchStatus.store(SEARCH_RUN, std::memory_order_release);
}

void PostManualControlRequest(TSolveControl* control, std::int16_t slot, std::uint16_t moveNumber, std::uint8_t reorder,
                              std::uint8_t jump, TMove move) {
  TControlLock lock(control);
  control->m_nRequestNextStatus = control->m_nSearchStatus.load(std::memory_order_relaxed);
  control->m_shRequestNextTarget = control->m_shStatusTarget.load(std::memory_order_relaxed);
  control->m_shRequestPlies.store(
      moveNumber == FIRST_MOVE_REQUEST ? static_cast<std::uint16_t>((control->m_nPlies + 1) / 2) : moveNumber,
      std::memory_order_relaxed);
  control->m_nRequestReorder = reorder;
  control->m_nRequestJump = jump;
  control->m_RequestMove = move;
  StoreState(control, SEARCH_MANUAL_REQUEST, slot);
}

TRequestTake TakeManualRequest(TSolveControl* control, std::int16_t slot, std::uint16_t plies,
                               TManualRequest& request) {
  TControlLock lock(control);
  const std::uint8_t state = control->m_nSearchStatus.load(std::memory_order_relaxed);
  if (!IsAimedAt(control->m_shStatusTarget.load(std::memory_order_relaxed), slot)) return TRequestTake::NotPending;
  if (state == SEARCH_STOP) return TRequestTake::Stopped;
  if (state != SEARCH_MANUAL_REQUEST) return TRequestTake::NotPending;
  const std::uint16_t requestPlies = control->m_shRequestPlies.load(std::memory_order_relaxed);
  if (plies < requestPlies) return TRequestTake::Unwind;
  request.m_nNextStatus = control->m_nRequestNextStatus;
  request.m_shNextTarget = control->m_shRequestNextTarget;
  request.m_shPlies = requestPlies;
  request.m_nReorder = control->m_nRequestReorder;
  request.m_nJump = control->m_nRequestJump;
  request.m_Move = control->m_RequestMove;
  // A request saved as the state to return to would be served forever.
  const std::uint8_t next = request.m_nNextStatus == SEARCH_MANUAL_REQUEST ? SEARCH_RUN : request.m_nNextStatus;
  StoreState(control, next, request.m_shNextTarget);
  return TRequestTake::Taken;
}

void SetSolveDeadline(TSolveControl* control, std::uint64_t startTick, std::int64_t limitSeconds,
                      const std::atomic<std::uint64_t>* credited) {
  control->m_pCreditedMs = credited;
  control->m_ullDeadlineStartTick.store(startTick, std::memory_order_relaxed);
  control->m_ullTimeLimitMs.store(
      limitSeconds < 0 ? NO_SOLVE_TIME_LIMIT_MS : static_cast<std::uint64_t>(limitSeconds) * 1000,
      std::memory_order_release);
}

std::uint64_t MillisecondsToSolveDeadline(const TSolveControl* control, std::uint64_t now) {
  const std::uint64_t limit = control->m_ullTimeLimitMs.load(std::memory_order_acquire);
  if (limit == NO_SOLVE_TIME_LIMIT_MS) return NO_SOLVE_TIME_LIMIT_MS;
  const std::uint64_t credited =
      control->m_pCreditedMs != nullptr ? control->m_pCreditedMs->load(std::memory_order_relaxed) : 0;
  const std::uint64_t deadline = control->m_ullDeadlineStartTick.load(std::memory_order_relaxed) + limit + credited;
  return now >= deadline ? 0 : deadline - now;
}

TControlVerdict PollSolveControl(const TChessboard* board, std::uint32_t pauseStepMs) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return TControlVerdict::GoOn;
  const std::int16_t slot = board->m_pSearchContext->m_State->m_shSlotId;
  for (;;) {
    const std::uint8_t state = control->m_nSearchStatus.load(std::memory_order_acquire);
    if (state == SEARCH_RUN) return TControlVerdict::GoOn;
    if (!IsAimedAt(control->m_shStatusTarget.load(std::memory_order_acquire), slot)) return TControlVerdict::GoOn;
    if (state == SEARCH_STOP) {
      bool confirmed;
      {
        TControlLock lock(control);
        confirmed = control->m_nSearchStatus.load(std::memory_order_relaxed) == SEARCH_STOP &&
                    IsAimedAt(control->m_shStatusTarget.load(std::memory_order_relaxed), slot);
      }
      if (confirmed) return TControlVerdict::Stop;
      continue;
    }
    if (state == SEARCH_MANUAL_REQUEST)
      return board->m_usPliesLeft >= control->m_shRequestPlies.load(std::memory_order_relaxed)
                 ? TControlVerdict::GoOn
                 : TControlVerdict::Unwind;
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseStepMs));
  }
}
