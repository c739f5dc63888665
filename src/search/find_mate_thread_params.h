#pragma once
// TFindMateThreadParams: what a multithreading level of the generic node
// hands to each of its workers, and through which the two talk while the
// worker runs; the queue in which a level keeps them; and what the worker
// does with its record.
//
// A level keeps its records in a TFindMateWorkerQueue on its own stack: a
// record never moves while the queue grows or shrinks at the back, so a
// worker may hold a pointer to it for as long as the record lives.

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>

#include "board/chessboard.h"
#include "board/shared_move_list.h"
#include "platform/worker_thread.h"
#include "search/find_mate.h"
#include "search/node_key.h"

// The record's state.
inline constexpr std::int8_t WORKER_WAIT = -1;   // created: the worker waits to be released
inline constexpr std::int8_t WORKER_LEAVE = -2;  // the level gave up: leave without searching
inline constexpr std::int8_t WORKER_RUNNING = 1;
inline constexpr std::int8_t WORKER_DONE = 0;  // the result may be read
// The result of a record whose worker has not answered.
inline constexpr TNodeResult WORKER_NO_RESULT = TNodeResult::NotKnown;

struct TFindMateThreadParams {
  // Owned: a board allocated for this worker; it owns the worker's cloned
  // search context.
  TChessboard* m_pWorkerBoard = nullptr;
  // The board the worker searches: the level's node copied into the clone's
  // node stack. Not owned.
  TChessboard* m_pStartBoard = nullptr;
  // Written by one atomic exchange each, the result before the state, so
  // that a state of 0 means that the result can be read.
  std::atomic<TNodeResult> m_Result{WORKER_NO_RESULT};
  std::atomic<std::int16_t> m_shPlyResult{0};  // the clone's bound at the start board's plies
  std::atomic<std::int8_t> m_cState{WORKER_WAIT};
  std::uint32_t m_uThreadId = 0;
  TWorkerThread m_hThread;
  TNodeKey m_Key;                                // the node the worker runs
  std::int16_t m_shWorkerId = -1;                // the worker's slot id, as its context has it
  TSharedMoveList* m_pSharedMoveList = nullptr;  // handed to the worker's node as its argument
  // What the worker's search threw, for the level to throw again on its own
  // thread; the result is then 255 (doubtful), which proves nothing.
  std::exception_ptr m_pException;

  TFindMateThreadParams();
  TFindMateThreadParams(const TFindMateThreadParams&) = delete;
  TFindMateThreadParams& operator=(const TFindMateThreadParams&) = delete;
};

class TFindMateWorkerQueue {
 public:
  TFindMateWorkerQueue() = default;
  ~TFindMateWorkerQueue();
  TFindMateWorkerQueue(const TFindMateWorkerQueue&) = delete;
  TFindMateWorkerQueue& operator=(const TFindMateWorkerQueue&) = delete;

  // Appends fresh records, or removes records at the back, until n remain.
  // Allocation failure propagates.
  void Resize(std::size_t n);
  // Removes the last record: its worker's thread is waited for (a worker
  // still waiting to be released is told to leave first), then its board
  // and search context are freed.
  void RemoveLast();
  std::size_t Size() const { return m_Records.size(); }
  TFindMateThreadParams& operator[](std::size_t i) { return m_Records[i]; }

 private:
  std::deque<TFindMateThreadParams> m_Records;
};

// Fills record for a worker of the level at node: a worker board with a
// clone of the node's search context, the node copied into the clone's
// stack slot for the node's plies plus one as the start board, the slot id
// in the clone and in the record, the key of the node to run and the shared
// list. Throws when memory runs out (the record keeps what it got,
// and Remove frees it).
void PrepareFindMateWorker(TFindMateThreadParams& record, const TChessboard* node, std::int16_t workerId,
                           const TNodeKey& key, TSharedMoveList* sharedList);

// The worker: waits (yielding) until the level releases it, leaves at once
// when told to, runs the node of its record's key on the start board and
// the shared list (a key without a node answers 0 without searching), lowers a stop
// the search raised for its own slot, then publishes the per-ply result,
// the result and the state 0. The argument is the worker's record. Nothing
// is thrown out of it: an exception of the search is kept in the record.
void FindMateMultithreadingLevelThreadProc(void* params);
