#include "platform/parked_threads.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rw_spin_lock.h"

struct TParkedThread {
  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  TPooledTask::TProcedure m_pProcedure = nullptr;  // the task handed over, until it returns
  void* m_pArgument = nullptr;
  bool m_bTaskDone = false;
  bool m_bEnd = false;
  std::size_t m_uStackSize = 0;
  pthread_t m_Thread{};
  std::atomic<int> m_iTid{0};
};

namespace {

constexpr std::size_t kParkedPerProcessor = 4;
constexpr std::size_t kFewestParked = 16;

int CurrentTid() { return static_cast<int>(syscall(SYS_gettid)); }

// A thread's nice value; a new thread inherits its creator's.
int NiceOf(int tid) { return getpriority(PRIO_PROCESS, static_cast<id_t>(tid)); }

void* ParkedThreadMain(void* raw) {
  auto* t = static_cast<TParkedThread*>(raw);
  t->m_iTid.store(CurrentTid());
  std::unique_lock lock(t->m_Mutex);
  for (;;) {
    t->m_Changed.wait(lock, [t] { return t->m_pProcedure != nullptr || t->m_bEnd; });
    if (t->m_pProcedure == nullptr) return nullptr;
    const TPooledTask::TProcedure procedure = t->m_pProcedure;
    void* const argument = t->m_pArgument;
    lock.unlock();
    procedure(argument);
    // A parked thread holds no lock: its reader counter goes to a live one.
    GiveBackReaderSlotOfThisThread();
    lock.lock();
    t->m_pProcedure = nullptr;
    t->m_bTaskDone = true;
    t->m_Changed.notify_all();
  }
}

class TParkedThreads {
 public:
  // A parked thread with at least the stack asked for and the caller's
  // priority (a task runs as on a thread the caller started), or a new one;
  // null when none could be created.
  TParkedThread* Take(std::size_t stackSize) {
    {
      const int nice = NiceOf(CurrentTid());
      std::lock_guard lock(m_Mutex);
      const auto it = std::find_if(m_Parked.rbegin(), m_Parked.rend(), [stackSize, nice](const TParkedThread* t) {
        return t->m_uStackSize >= stackSize && NiceOf(t->m_iTid.load()) == nice;
      });
      if (it != m_Parked.rend()) {
        TParkedThread* t = *it;
        m_Parked.erase(std::next(it).base());
        return t;
      }
    }
    return Create(stackSize);
  }

  void Park(TParkedThread* t) {
    {
      std::lock_guard lock(m_Mutex);
      if (m_Parked.size() < MaxParkedThreads()) {
        m_Parked.push_back(t);
        return;
      }
    }
    End(t);
  }

  std::size_t Count() {
    std::lock_guard lock(m_Mutex);
    return m_Parked.size();
  }

 private:
  static TParkedThread* Create(std::size_t stackSize) {
    auto* t = new TParkedThread;
    const auto minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
    t->m_uStackSize = std::max(stackSize, minimum);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
      delete t;
      return nullptr;
    }
    pthread_attr_setstacksize(&attributes, t->m_uStackSize);
    const int error = pthread_create(&t->m_Thread, &attributes, ParkedThreadMain, t);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
      delete t;
      return nullptr;
    }
    return t;
  }

  static void End(TParkedThread* t) {
    {
      std::lock_guard lock(t->m_Mutex);
      t->m_bEnd = true;
    }
    t->m_Changed.notify_all();
    pthread_join(t->m_Thread, nullptr);
    delete t;
  }

  std::mutex m_Mutex;
  std::vector<TParkedThread*> m_Parked;
};

// Never destroyed: a task may still end while the process exits, and the
// parked threads end with the process.
TParkedThreads& Pool() {
  static auto* pool = new TParkedThreads;
  return *pool;
}

}  // namespace

bool TPooledTask::Start(TProcedure procedure, void* argument, std::size_t stackSize) {
  if (m_pThread != nullptr) return false;
  TParkedThread* t = Pool().Take(stackSize);
  if (t == nullptr) return false;
  {
    std::lock_guard lock(t->m_Mutex);
    t->m_pProcedure = procedure;
    t->m_pArgument = argument;
  }
  t->m_Changed.notify_all();
  m_pThread = t;
  return true;
}

void TPooledTask::Close() {
  if (m_pThread == nullptr) return;
  TParkedThread* t = m_pThread;
  m_pThread = nullptr;
  {
    std::unique_lock lock(t->m_Mutex);
    t->m_Changed.wait(lock, [t] { return t->m_bTaskDone; });
    t->m_bTaskDone = false;
  }
  Pool().Park(t);
}

std::size_t ParkedThreadCount() { return Pool().Count(); }

std::size_t MaxParkedThreads() {
  static const std::size_t most =
      std::max(kFewestParked, kParkedPerProcessor * std::max(1u, std::thread::hardware_concurrency()));
  return most;
}
