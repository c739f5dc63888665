/*
 * Wraps one joinable pthread, whose procedure and argument travel to it in a heap block that Start
 * allocates and Trampoline frees.
 */
#include "platform/worker_thread.h"

#include <atomic>

namespace {

struct TStart {
  TWorkerThread::TProcedure m_pProcedure;
  void* m_pArgument;
};

void* Trampoline(void* raw) {
  // Copied out so that the block is freed before the procedure runs, however long that takes.
  const TStart start = *static_cast<TStart*>(raw);
  delete static_cast<TStart*>(raw);
  start.m_pProcedure(start.m_pArgument);
  return nullptr;
}

std::atomic<std::uint32_t> g_NextThreadId{1};

}  // namespace

bool TWorkerThread::Start(TProcedure procedure, void* argument, std::size_t stackSize, std::uint32_t* threadId) {
  if (m_bOpen) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const auto minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  if (stackSize < minimum) stackSize = minimum;
  pthread_attr_setstacksize(&attributes, stackSize);
  auto* start = new TStart{procedure, argument};
  const int error = pthread_create(&m_Thread, &attributes, Trampoline, start);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    // No thread exists to run Trampoline, so the block is freed here.
    delete start;
    return false;
  }
  m_bOpen = true;
  if (threadId != nullptr) *threadId = g_NextThreadId.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void TWorkerThread::Close() {
  if (!m_bOpen) return;
  pthread_join(m_Thread, nullptr);
  // Cleared only after the join; the handle can then be started again.
  m_bOpen = false;
}
