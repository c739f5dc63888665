#include "gui/problem_clock.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <map>
#include <mutex>

#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "problem/chess_problem.h"

namespace {

// Seconds by problem id, under g_ProblemClockLock.
std::map<std::int32_t, std::int64_t>& Seconds() {
  static std::map<std::int32_t, std::int64_t> seconds;
  return seconds;
}

// The running timers (GUI thread only); a timer dies with its window.
std::map<std::int32_t, QPointer<QTimer>>& Timers() {
  static std::map<std::int32_t, QPointer<QTimer>> timers;
  return timers;
}

void Tick(std::int32_t problemId) {
  {
    std::lock_guard<TCriticalSection> guard(g_ProblemClockLock);
    ++Seconds()[problemId];
  }
  const TChessProblem* shown = CurrentProblemOrNull();
  if (shown != nullptr && GetProblemId(shown) == problemId) {
    TRect box;
    SetRectCoords(box, 427, 92, 493, 128);
    InvalidateClientRect(box);
  }
}

void SetClockOnGuiThread(std::int32_t problemId, bool on) {
  auto it = Timers().find(problemId);
  if (!on) {
    if (it != Timers().end()) {
      if (it->second) it->second->deleteLater();
      Timers().erase(it);
    }
    return;
  }
  if (it != Timers().end() && it->second) return;
  if (g_MainWindow == nullptr) return;
  auto* timer = new QTimer(g_MainWindow);
  timer->setInterval(1000);
  QObject::connect(timer, &QTimer::timeout, timer, [problemId] { Tick(problemId); });
  timer->start();
  Timers()[problemId] = timer;
}

}  // namespace

void ResetProblemClock(std::int32_t problemId) {
  std::lock_guard<TCriticalSection> guard(g_ProblemClockLock);
  Seconds()[problemId] = 0;
}

void SetProblemClock(std::int32_t problemId, bool on) {
  if (IsGuiThread()) {
    SetClockOnGuiThread(problemId, on);
    return;
  }
  if (TMainWindow* window = g_MainWindow)
    QMetaObject::invokeMethod(
        window, [problemId, on] { SetClockOnGuiThread(problemId, on); }, Qt::QueuedConnection);
}

bool IsProblemClockRunning(std::int32_t problemId) {
  const auto it = Timers().find(problemId);
  return it != Timers().end() && it->second;
}

std::int64_t ProblemClockSeconds(std::int32_t problemId) {
  std::lock_guard<TCriticalSection> guard(g_ProblemClockLock);
  const auto it = Seconds().find(problemId);
  return it == Seconds().end() ? -1 : it->second;
}

std::string FormatClockText(std::int64_t seconds) {
  char text[32];
  if (seconds < 3600)
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
  else
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

void ResetAllProblemClocks() {
  for (auto& entry : Timers())
    if (entry.second) entry.second->deleteLater();
  Timers().clear();
  std::lock_guard<TCriticalSection> guard(g_ProblemClockLock);
  Seconds().clear();
}
