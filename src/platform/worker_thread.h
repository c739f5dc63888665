#pragma once
// A search worker's thread: started with an explicit stack size, and
// waited for when it is closed, so that nothing the thread reads is freed
// under it.

#include <pthread.h>

#include <cstddef>
#include <cstdint>

class TWorkerThread {
 public:
  using TProcedure = void (*)(void* argument);

  TWorkerThread() = default;
  ~TWorkerThread() { Close(); }
  TWorkerThread(const TWorkerThread&) = delete;
  TWorkerThread& operator=(const TWorkerThread&) = delete;

  // Starts procedure(argument) on a new thread with the given stack size
  // (at least the system's minimum) and writes a small id of the thread to
  // threadId when given. False, with nothing started, when no thread could
  // be created or this handle already holds one.
  bool Start(TProcedure procedure, void* argument, std::size_t stackSize, std::uint32_t* threadId = nullptr);
  bool IsOpen() const { return m_bOpen; }
  // Waits until the thread has ended and releases it; nothing when no
  // thread is held.
  void Close();

 private:
  pthread_t m_Thread{};
  bool m_bOpen = false;
};
