#pragma once
// TTablebaseService: everything the program shares for asking the online
// tablebase: the client, the in-memory cache of answers, the count of
// queries under way, the cache files' lock and the reporter of messages.
// One object serves the whole program (the window creates it at start); a
// test makes its own.
//
// Query threads belong to the service: its destruction cancels the
// transfers under way and joins every query thread, so the program's close
// never waits for the network (a cancelled transfer ends within about a
// second, and never later than the client's time-out).

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tablebase/tablebase_cache.h"
#include "tablebase/tablebase_cache_file.h"
#include "tablebase/tablebase_client.h"
#include "tablebase/tablebase_messages.h"

class TTablebaseService {
 public:
  TTablebaseService(std::string_view address, const THttpLimits& limits = {}, TTablebaseReporter reporter = {});
  ~TTablebaseService();
  TTablebaseService(const TTablebaseService&) = delete;
  TTablebaseService& operator=(const TTablebaseService&) = delete;

  CLiChess& Client() { return m_Client; }
  TTablebaseCache& Cache() { return m_Cache; }
  TTablebaseCacheFiles& Files() { return m_Files; }
  // Queries under way: raised by the starters before a query, lowered by
  // the cached query when it ends.
  std::atomic<std::int32_t>& QueriesInFlight() { return m_nQueriesInFlight; }

  // Hands the messages to the reporter; call with no tablebase lock held.
  void Report(const TTablebaseMessages& messages) const;

  // Runs the work on a query thread of the service. Throws what the thread
  // start throws. False (and nothing started) once the service is closing.
  bool StartQueryThread(std::function<void()> work);

  // Cancels the transfers under way and waits for every query thread.
  void Close();

  // The cache file of a start board, read into the cache; the messages go to
  // the reporter after the locks are released.
  bool LoadTablebaseCacheFile(const TChessboard* startBoard, const TTablebaseSettings& settings);

 private:
  struct TQueryThread {
    std::thread m_Thread;
    std::shared_ptr<std::atomic<bool>> m_pDone;
  };
  void JoinFinishedThreads();  // with m_ThreadsLock held

  CLiChess m_Client;
  TTablebaseCache m_Cache;
  TTablebaseCacheFiles m_Files;
  std::atomic<std::int32_t> m_nQueriesInFlight{0};
  TTablebaseReporter m_Reporter;
  std::mutex m_ThreadsLock;
  bool m_bClosing = false;
  std::list<TQueryThread> m_Threads;
};
