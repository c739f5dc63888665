#pragma once
// What the window's run registries (solves, analyses) share: a run, kept by
// its serial, leaves the registry only once its thread has said it ended.

#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

// From a run's thread, as its last act: marks the run ended and has the GUI
// thread call finish(serial), which joins the thread. The serial comes by
// value: once ended is set the GUI thread may free the run.
void PostThreadRunEnded(std::atomic<bool>& ended, std::uint64_t serial, void (*finish)(std::uint64_t serial));

// On a run's thread: work(), an exception it lets out marking the run
// failed with the exception's text, "Unknown error" for one without.
template <class TRun, class TWork>
void RunCatchingFailure(TRun& run, TWork&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    run.m_bFailed = true;
    run.m_sError = error.what();
  } catch (...) {
    run.m_bFailed = true;
    run.m_sError = "Unknown error";
  }
}

template <class TRun>
using TThreadRuns = std::map<std::uint64_t, std::unique_ptr<TRun>>;

// The run of the serial taken out of the registry, its thread closed; none
// while its thread has not ended (or when no run has the serial).
template <class TRun>
std::unique_ptr<TRun> TakeEndedRun(TThreadRuns<TRun>& runs, std::uint64_t serial) {
  const auto it = runs.find(serial);
  if (it == runs.end() || !it->second->m_bEnded.load(std::memory_order_acquire)) return nullptr;
  std::unique_ptr<TRun> run = std::move(it->second);
  runs.erase(it);
  run->m_Thread.Close();
  return run;
}

// The serials of the runs whose threads have ended, in serial order.
template <class TRun>
std::vector<std::uint64_t> EndedRunSerials(const TThreadRuns<TRun>& runs) {
  std::vector<std::uint64_t> ended;
  for (const auto& entry : runs)
    if (entry.second->m_bEnded.load(std::memory_order_acquire)) ended.push_back(entry.first);
  return ended;
}
