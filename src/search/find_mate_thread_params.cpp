#include "search/find_mate_thread_params.h"

#include <algorithm>
#include <thread>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/spin_wait.h"
#include "search/find_mate.h"
#include "search/level_worker_work.h"
#include "search/proven_first_move.h"
#include "search/solve_counters.h"
#include "search/worker_nodes.h"

TFindMateThreadParams::TFindMateThreadParams() {
  // As the level's protocol has it: set by exchange, so that a worker that
  // reads the record sees these values first.
  m_Result.exchange(WORKER_NO_RESULT);
  m_shPlyResult.exchange(0);
  m_cState.exchange(WORKER_WAIT);
}

TFindMateWorkerQueue::~TFindMateWorkerQueue() {
  while (!m_Records.empty()) RemoveLast();
}

void TFindMateWorkerQueue::Resize(std::size_t n) {
  while (m_Records.size() < n) m_Records.emplace_back();
  while (m_Records.size() > n) RemoveLast();
}

void TFindMateWorkerQueue::RemoveLast() {
  if (m_Records.empty()) return;
  TFindMateThreadParams& record = m_Records.back();
  if (record.m_hThread.IsOpen()) {
    // The thread reads the record and searches on the worker board: it must
    // have ended before either goes. A worker never released would wait
    // for ever.
    std::int8_t waiting = WORKER_WAIT;
    record.m_cState.compare_exchange_strong(waiting, WORKER_LEAVE);
    record.m_hThread.Close();
  }
  if (record.m_pWorkerBoard != nullptr) {
    FreeSearchContext(record.m_pWorkerBoard);
    delete record.m_pWorkerBoard;
    record.m_pWorkerBoard = nullptr;
  }
  record.m_pStartBoard = nullptr;  // it lay in the freed context's stack
  record.m_uThreadId = 0;
  record.m_pSharedMoveList = nullptr;
  record.m_pException = nullptr;
  m_Records.pop_back();
  // A deque that became empty starts again at the front of its storage.
  if (m_Records.empty()) m_Records.shrink_to_fit();
}

void PrepareFindMateWorker(TFindMateThreadParams& record, const TChessboard* node, std::int16_t workerId,
                           const TNodeKey& key, TSharedMoveList* sharedList) {
  record.m_pWorkerBoard = new TChessboard(*node);
  record.m_pWorkerBoard->m_pSearchContext = nullptr;
  TSearchContext* clone = CloneSearchContext(node->m_pSearchContext, record.m_pWorkerBoard);
  record.m_pWorkerBoard->m_pSearchContext = clone;
  clone->m_State->m_Thread.m_shSlotId = workerId;
  clone->m_pParentContext = node->m_pSearchContext;
  TChessboard* start = &clone->m_pNodeStack[node->m_usPliesLeft + 1];
  *start = *node;
  start->m_pSearchContext = clone;
  record.m_pStartBoard = start;
  record.m_shWorkerId = workerId;
  record.m_Key = key;
  record.m_pSharedMoveList = sharedList;
}

void FindMateMultithreadingLevelThreadProc(void* params) {
  auto* record = static_cast<TFindMateThreadParams*>(params);
  // Step 1: wait to be released, or leave.
  std::int8_t state;
  while ((state = record->m_cState.load()) == WORKER_WAIT) std::this_thread::yield();
  if (state == WORKER_LEAVE) return;
  record->m_cState.exchange(WORKER_RUNNING);

  // Step 2: the clone takes the top of the line as its root node.
  TChessboard* start = record->m_pStartBoard;
  TSearchStatePlain& st = start->m_pSearchContext->m_State.m_Plain;
  TChessboard* top = start;
  while (top->m_pParent != nullptr) top = top->m_pParent;
  st.m_Line.m_pRootNode = top;

  // Step 3: run the key's node on the shared list.
  TNodeResult result = TNodeResult::NoMate;
  const TLevelWorkerStart work = StartLevelWorkerWork(start->m_pSearchContext);
  try {
    // Handed over as the search ends, before the level learns that it is done.
    const TPositionBatch batch(start->m_pSearchContext);
    if (const TWorkerNode node = WorkerNodeOf(record->m_Key)) result = node(start, record->m_pSharedMoveList);
  } catch (...) {
    record->m_pException = std::current_exception();
    result = TNodeResult::Doubtful;
  }

  // Step 4: lower the node's own stop, then publish the bound, the result
  // and the state.
  LowerOwnStop(start);
  HandLevelWorkerWorkOver(start->m_pSearchContext, work);
  // A node that answers a repetition leaves its horizon one ply above its own.
  const int above = std::min<int>(start->m_usPliesLeft + 1, NODE_STACK_SIZE - 1);
  record->m_shPlyResult.exchange(static_cast<std::int16_t>(st.m_Line.m_usPlyMaxValues[above]));
  record->m_Result.exchange(result);
  record->m_cState.exchange(WORKER_DONE);
}
