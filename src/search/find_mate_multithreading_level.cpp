#include "search/find_mate_multithreading_level.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "board/search_context.h"
#include "board/shared_move_list.h"
#include "board/solve_control.h"
#include "platform/spin_wait.h"
#include "problem/chess_problem.h"
#include "search/find_mate.h"
#include "search/find_mate_thread_params.h"
#include "search/level_slots.h"
#include "search/proven_first_move.h"

namespace {

std::atomic<int> g_FailThreadStartAt{-1};

// A worker's nodes nest down to the start node's plies: at -O2 a forced-mate
// level of two plies takes about 2.6 KB (TForcedMateNode::Search 1296 to
// 2528 bytes, the rest a few small frames), the generic node less, so 2048
// bytes a ply leave room for the probes at the bottom. The sanitizers'
// redzones make every frame several times larger.
constexpr std::size_t kMinWorkerStack = std::size_t{1} << 20;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kStackPerPly = 4 * 2048;
#else
constexpr std::size_t kStackPerPly = 2048;
#endif

// The scheduler object's cap on a level's workers, as the slot numbering
// takes it: a level never numbers more workers than its branching.
std::int32_t SchedulerCap(const TChessProblem* problem, std::int32_t workers) {
  if (problem == nullptr || problem->m_nSchedulerLevels <= 1 || problem->m_pScheduler == nullptr) return workers;
  const auto s = static_cast<std::int32_t>(problem->m_pScheduler->m_uiThreadCount);
  return s > 1 && s < workers ? s : workers;
}

bool IsStopFor(const TControlSnapshot& s, std::int16_t slot) {
  return s.m_State == TSolveState::Stop && (s.m_shTarget == TARGET_ALL_THREADS || s.m_shTarget == slot);
}

bool IsStopForAll(const TControlSnapshot& s) {
  return s.m_State == TSolveState::Stop && s.m_shTarget == TARGET_ALL_THREADS;
}

// Confirmed under the lock.
bool IsStopAimedAt(TSolveControl* control, std::int16_t slot) {
  if (control == nullptr || !IsStopFor(control->Snapshot(), slot)) return false;
  return control->ConfirmedStateFor(slot) == TSolveState::Stop;
}

bool IsRunning(const TFindMateThreadParams& record) { return record.m_cState.load() > 0; }

void Pause() { std::this_thread::yield(); }

enum class TWorkerStop : std::uint8_t {
  Left,        // the worker has left
  StopForAll,  // a stop of every thread came in: every worker sees it
  CallerStop,  // a stop is aimed at the level's own node
};

// Stops one running worker: aims the control state at its slot and waits
// until it has left. The state found before is put back afterwards, so a
// pause or a request of the user outlives the sequence. lastAimed is the
// slot another sequence may have aimed at legitimately. A stop aimed at
// callerSlot (the level's own node, while it stops siblings after a mate)
// is the enclosing level stopping this thread: waiting for it to go would
// wait on the caller, who waits for this thread.
TWorkerStop StopOneWorker(TSolveControl* control, TFindMateThreadParams& record, std::int16_t lastAimed,
                          TControlSnapshot ifOurs, std::int16_t callerSlot) {
  const std::int16_t slot = record.m_shWorkerId;
  for (;;) {
    // Another sequence owns the state: wait until it is done.
    for (;;) {
      const TControlSnapshot s = control->Snapshot();
      if (IsStopForAll(s)) return TWorkerStop::StopForAll;
      if (s.m_State == TSolveState::Stop && s.m_shTarget == callerSlot && callerSlot != lastAimed)
        return TWorkerStop::CallerStop;
      if (!(s.m_State == TSolveState::Stop && s.m_shTarget != lastAimed && s.m_shTarget != slot)) break;
      if (!IsRunning(record)) return TWorkerStop::Left;
      Pause();
    }
    TControlSnapshot saved;
    const TAimedStop aimed = control->AimStopAt(slot, lastAimed, saved);
    if (aimed == TAimedStop::StopForAll) return TWorkerStop::StopForAll;
    if (aimed == TAimedStop::Busy) continue;

    bool lostAim = false;
    while (IsRunning(record)) {
      const TControlSnapshot s = control->Snapshot();
      if (IsStopForAll(s)) return TWorkerStop::StopForAll;
      if (s.m_shTarget != slot || s.m_State != TSolveState::Stop) {
        lostAim = true;
        break;
      }
      Pause();
    }
    if (lostAim) continue;
    // The worker has left: give the state back as it was.
    control->RestoreAimedStop(slot, saved.m_State == TSolveState::Stop ? ifOurs : saved);
    return TWorkerStop::Left;
  }
}

void WaitUntilAllLeft(TFindMateWorkerQueue& queue) {
  for (std::size_t i = 0; i < queue.Size(); ++i)
    while (IsRunning(queue[i])) Pause();
}

// Step 9a: a stop aimed at the node is passed on to its workers one at a
// time, then aimed back at the node.
void PassStopOn(TSolveControl* control, TFindMateWorkerQueue& queue, std::int16_t ownSlot) {
  for (std::size_t i = 0; i < queue.Size(); ++i) {
    if (!IsRunning(queue[i])) continue;
    if (StopOneWorker(control, queue[i], ownSlot, {TSolveState::Stop, ownSlot}, ownSlot) != TWorkerStop::Left) break;
  }
  WaitUntilAllLeft(queue);
}

// Step 9b: after a mate (or a worker's failure) the other workers are
// stopped one at a time. Sequences of several levels take turns through
// the control state alone: a process-wide lock held while a worker ends
// would block that worker's own nested level, and so its end. A stop
// aimed at the node meanwhile is passed on like any other.
void StopSiblings(TSolveControl* control, TFindMateWorkerQueue& queue, std::size_t collected, std::int16_t ownSlot) {
  if (control != nullptr) {
    for (std::size_t i = 0; i < queue.Size(); ++i) {
      if (i == collected || !IsRunning(queue[i])) continue;
      // A stop left aimed at the worker's slot would stop the next worker
      // that gets the same slot id: the state goes back to run.
      const TWorkerStop stop =
          StopOneWorker(control, queue[i], queue[i].m_shWorkerId, {TSolveState::Run, TARGET_ALL_THREADS}, ownSlot);
      if (stop == TWorkerStop::CallerStop) {
        PassStopOn(control, queue, ownSlot);
        break;
      }
      if (stop == TWorkerStop::StopForAll) break;
    }
  }
  WaitUntilAllLeft(queue);
}

// Step 11: the progress display forgets the workers' threads.
void ForgetWorkers(TFindMateWorkerQueue& queue) {
  for (std::size_t i = 0; i < queue.Size(); ++i)
    if (queue[i].m_pWorkerBoard != nullptr && queue[i].m_pWorkerBoard->m_pSearchContext != nullptr)
      ReportEngineProgress(nullptr, queue[i].m_pWorkerBoard->m_pSearchContext->m_pNodeStack);
}

std::exception_ptr FirstFailure(TFindMateWorkerQueue& queue) {
  for (std::size_t i = 0; i < queue.Size(); ++i)
    if (queue[i].m_cState.load() == WORKER_DONE && queue[i].m_pException) return queue[i].m_pException;
  return nullptr;
}

}  // namespace

void SetLevelThreadStartFailureForTesting(int n) { g_FailThreadStartAt.store(n); }

int MultithreadingLevelThreadCount(const TChessboard* node, int count) {
  const TChessProblem* problem = ProblemOf(node);
  if (problem != nullptr && problem->m_bSecondPass != 0) return 2;
  const std::int32_t workers = node->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel;
  if (workers < 1) return 0;
  const std::int32_t capped = SchedulerCap(problem, workers);
  return std::max(1, std::min({kMaxLevelWorkers, count, static_cast<int>(workers), static_cast<int>(capped)}));
}

TLevelAnswer FindMateMultithreadingLevel(TChessboard* node, const TNodeKey& key, std::uint8_t count, TMove* moves) {
  // Step 1: no candidates, no mate.
  if (count == 0) return LevelAnswerOf(TNodeResult::NoMate);
  TSolveControl* control = SolveControlOf(node);
  TSearchStatePlain& st = node->m_pSearchContext->m_State.m_Plain;
  const std::int16_t ownSlot = st.m_Thread.m_shSlotId;
  // Step 2: a stop aimed at the node ends it; a list too long stays serial.
  if (IsStopAimedAt(control, ownSlot)) return LevelAnswerOf(TNodeResult::NoMate);
  if (count > MAX_MOVES) return TLevelAnswer::NotParallel;

  // Steps 3 to 5: the thread count, the level's slot base and the shared move list.
  const int threads = MultithreadingLevelThreadCount(node, count);
  // A context that allows no worker searches its moves itself.
  if (threads == 0) return TLevelAnswer::NotParallel;
  const std::int32_t base = ComputeLevelSlotBase(node);
  // Slot ids that do not fit are never wrapped onto another worker's: the
  // node then searches its moves itself.
  if (!IsSlotId(base) || !IsSlotId(std::int64_t{base} + threads - 1)) return TLevelAnswer::NotParallel;
  TSharedMoveList shared;
  std::memcpy(shared.m_Moves, moves, sizeof(TMove) * count);
  shared.m_ucCount = count;
  shared.m_ucNextIndex = 0;
  TFindMateWorkerQueue queue;
  const std::size_t stack = std::max(kMinWorkerStack, static_cast<std::size_t>(node->m_usRootPlies) * kStackPerPly);

  // Step 6: every worker is set up and its thread made before any runs.
  bool started = true;
  try {
    queue.Resize(static_cast<std::size_t>(threads));
    const int failAt = g_FailThreadStartAt.load();
    for (int i = 0; i < threads && started; ++i) {
      TFindMateThreadParams& record = queue[static_cast<std::size_t>(i)];
      PrepareFindMateWorker(record, node, static_cast<std::int16_t>(base + i), key, &shared);
      started = i != failAt &&
                record.m_hThread.Start(FindMateMultithreadingLevelThreadProc, &record, stack, &record.m_uThreadId);
    }
  } catch (const std::bad_alloc&) {
    started = false;
  } catch (const std::runtime_error&) {  // the clone's "Cannot allocate memory"
    started = false;
  }
  if (!started) {
    // Step 6.7: the workers made so far leave without searching; the queue
    // waits for their threads and frees their boards.
    for (std::size_t i = 0; i < queue.Size(); ++i) {
      std::int8_t waiting = WORKER_WAIT;
      queue[i].m_cState.compare_exchange_strong(waiting, WORKER_LEAVE);
    }
    return TLevelAnswer::NotParallel;
  }

  // Step 7: every waiting worker is let run at once.
  for (std::size_t i = 0; i < queue.Size(); ++i) {
    std::int8_t waiting = WORKER_WAIT;
    queue[i].m_cState.compare_exchange_strong(waiting, WORKER_RUNNING);
  }

  // Step 8: fold in the workers' results as they finish; a mate or a failure
  // stops the others, a stop aimed at the node is passed on to them.
  std::vector<std::uint8_t> pending;
  for (int i = 0; i < threads; ++i) pending.push_back(static_cast<std::uint8_t>(i));
  TNodeResult result = TNodeResult::NoMate;
  std::uint16_t bound = 0;
  bool stopped = false;
  bool mate = false;
  while (!pending.empty()) {
    auto done = std::find_if(pending.begin(), pending.end(),
                             [&](std::uint8_t i) { return queue[i].m_cState.load() == WORKER_DONE; });
    if (done == pending.end()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (IsStopAimedAt(control, ownSlot) && !control->IsStoppedForAll()) {
        PassStopOn(control, queue, ownSlot);
        stopped = true;
        break;
      }
      continue;
    }
    const std::size_t k = *done;
    TNodeResult r = queue[k].m_Result.load();
    const std::uint16_t b = static_cast<std::uint16_t>(queue[k].m_shPlyResult.load());
    if (r != TNodeResult::Mate)
      for (std::size_t i = 0; i < queue.Size(); ++i)
        if (queue[i].m_cState.load() == WORKER_DONE && queue[i].m_Result.load() == TNodeResult::Mate)
          r = TNodeResult::Mate;
    if (r == TNodeResult::Mate || queue[k].m_pException) {
      StopSiblings(control, queue, k, ownSlot);
      mate = r == TNodeResult::Mate;
      break;
    }
    if (IsRepetition(r)) bound = std::max(bound, b);
    result = LeastOf(result, r);
    pending.erase(done);
  }

  TNodeResult answer;
  if (stopped) {
    answer = TNodeResult::NoMate;
  } else {
    // Step 10: every worker has left.
    WaitUntilAllLeft(queue);
    for (std::size_t i = 0; i < queue.Size(); ++i) {
      const TNodeResult r = queue[i].m_Result.load();
      if (r == TNodeResult::Mate) mate = true;
      if (r == WORKER_NO_RESULT) continue;  // stopped before it answered
      result = LeastOf(result, r);
      if (IsRepetition(r)) bound = std::max(bound, static_cast<std::uint16_t>(queue[i].m_shPlyResult.load()));
    }
    answer = mate ? TNodeResult::Mate : result;
    if (IsRepetition(answer)) st.m_Line.m_usPlyMaxValues[node->m_usPliesLeft] = bound;
  }
  // The line's first move was proven elsewhere meanwhile: a worker's answer
  // may rest on the stop it raised for its own line, so this line stops too
  // and its answer claims nothing.
  if (!mate && IsFirstMoveOfLineProven(node)) {
    StopLineOfProvenFirstMove(node);
    answer = TNodeResult::Doubtful;
  }

  // Step 11: the workers are forgotten; a failed worker's error ends the solve.
  const std::exception_ptr failure = FirstFailure(queue);
  ForgetWorkers(queue);
  queue.Resize(0);
  // A failed worker fails the level, even beside a mate: the solve ends
  // with the error.
  if (failure) std::rethrow_exception(failure);
  return LevelAnswerOf(answer);
}
