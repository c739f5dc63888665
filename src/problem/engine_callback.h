#pragma once
// The engine's progress callback: the interface installs it; the search
// calls it on its own threads with (its board, null) to report progress, and
// the drivers call it with (null, a thread's key: the first board of its
// node stack) when that thread ends, so that the display forgets it. The
// callback limits its own rate.

#include <atomic>

struct TChessboard;

using TEngineProgressCallback = void (*)(TChessboard* board, const TChessboard* threadKey);

// Unset until a solving thread installs it.
extern std::atomic<TEngineProgressCallback> g_EngineProgressCallback;

// Installs the callback, or removes it with null.
void SetEngineTextCallback(TEngineProgressCallback callback);

// Calls the callback when one is installed; true when it was called.
inline bool ReportEngineProgress(TChessboard* board, const TChessboard* threadKey = nullptr) {
  const TEngineProgressCallback callback = g_EngineProgressCallback.load(std::memory_order_acquire);
  if (!callback) return false;
  callback(board, threadKey);
  return true;
}
