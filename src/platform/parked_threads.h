#pragma once
// Threads for short tasks that park when a task ends instead of ending, so
// that the next task needs no new thread. A scheduler level gives every
// move a worker of its own, and in a long solve thousands of them start
// and end within milliseconds: a new thread each time cost its creation,
// the faults of a fresh stack and a cold allocator arena.

#include <cstddef>

struct TParkedThread;

// A task on a parked thread, with the contract of TWorkerThread: Start
// hands procedure(argument) to a parked thread whose stack is at least
// stackSize and whose priority is the caller's, as a thread the caller
// started would have (a new thread when none is parked), Close waits until
// the procedure has returned.
class TPooledTask {
 public:
  using TProcedure = void (*)(void* argument);

  TPooledTask() = default;
  ~TPooledTask() { Close(); }
  TPooledTask(const TPooledTask&) = delete;
  TPooledTask& operator=(const TPooledTask&) = delete;

  // False, with nothing started, when no thread could be had or this
  // handle already holds a task.
  bool Start(TProcedure procedure, void* argument, std::size_t stackSize);
  bool IsOpen() const { return m_pThread != nullptr; }
  // Waits until the procedure has returned and parks its thread again;
  // nothing when no task is held.
  void Close();

 private:
  TParkedThread* m_pThread = nullptr;
};

// The threads parked now, waiting for a task.
std::size_t ParkedThreadCount();
// The most threads kept parked; a thread whose task ends beyond them ends.
std::size_t MaxParkedThreads();
