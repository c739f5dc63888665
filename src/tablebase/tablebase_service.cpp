/*
 * Runs query work on threads it keeps in a list, and passes collected messages to the reporter.
 * StartQueryThread adds threads and clears finished ones; Close bars new ones, cancels the
 * client's transfers and joins the rest.
 */
#include "tablebase/tablebase_service.h"

#include <utility>

TTablebaseService::TTablebaseService(std::string_view address, const THttpLimits& limits, TTablebaseReporter reporter)
    : m_Client(address, limits), m_Reporter(std::move(reporter)) {}

// Joining here keeps the client, cache and files alive until no query thread can use them.
TTablebaseService::~TTablebaseService() { Close(); }

void TTablebaseService::Report(const TTablebaseMessages& messages) const {
  if (!m_Reporter) return;
  for (const TTablebaseMessage& message : messages) m_Reporter(message);
}

void TTablebaseService::JoinFinishedThreads() {
  for (auto it = m_Threads.begin(); it != m_Threads.end();) {
    // The flag is set after the work has returned, so this join waits only for the thread's exit.
    if (it->m_pDone->load(std::memory_order_acquire)) {
      it->m_Thread.join();
      it = m_Threads.erase(it);
    } else {
      ++it;
    }
  }
}

bool TTablebaseService::StartQueryThread(std::function<void()> work) {
  std::lock_guard<std::mutex> guard(m_ThreadsLock);
  if (m_bClosing) return false;
  JoinFinishedThreads();
  // Everything that can fail is done before the thread starts, so that a
  // started thread is always kept for the join.
  auto done = std::make_shared<std::atomic<bool>>(false);
  TQueryThread& slot = m_Threads.emplace_back(TQueryThread{std::thread(), done});
  try {
    slot.m_Thread = std::thread([work = std::move(work), done] {
      work();
      done->store(true, std::memory_order_release);
    });
  } catch (...) {
    // An entry without a running thread would make the join in Close throw.
    m_Threads.pop_back();
    throw;
  }
  return true;
}

void TTablebaseService::Close() {
  std::list<TQueryThread> threads;
  {
    std::lock_guard<std::mutex> guard(m_ThreadsLock);
    m_bClosing = true;
    // Taking the list out lets the joins run without the lock, which a query thread may need in
    // StartQueryThread.
    threads.swap(m_Threads);
  }
  m_Client.Cancel();
  for (TQueryThread& thread : threads) thread.m_Thread.join();
}

bool TTablebaseService::LoadTablebaseCacheFile(const TChessboard* startBoard, const TTablebaseSettings& settings) {
  TTablebaseMessages messages;
  // The leading :: picks the free function, which the member of the same name hides.
  const bool read = ::LoadTablebaseCacheFile(
      m_Files, m_Cache, TablebaseCacheFilePath(startBoard, settings.m_sWorkingDirectory), settings, messages);
  Report(messages);
  return read;
}
