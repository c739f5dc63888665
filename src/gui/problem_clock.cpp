/*
 * Keeps a stopwatch and an on/off state for each problem id and repaints the clock box when the
 * shown problem's whole second changes. The clocks sit in a map under a lock, so other threads may
 * switch and read them; the timers that poll them sit in a second map without a lock, which only
 * the GUI thread may touch. A switch changes the stopwatch at once on the calling thread, then
 * sets the timer directly or through a call queued to the window.
 */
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

// The box is looked at this often, and repainted when its second changed.
constexpr int kClockLookMs = 100;

struct TProblemClock {
  std::shared_ptr<TSolveStopwatch> m_pWatch = std::make_shared<TSolveStopwatch>();
  bool m_bOn = false;
  // No counting clock reads -1, so the first look at one repaints the box.
  std::int64_t m_llPaintedSeconds = -1;
};

// By problem id, under GuiLocks().m_ProblemClock.
std::map<std::int32_t, TProblemClock>& Clocks() {
  static std::map<std::int32_t, TProblemClock> clocks;
  return clocks;
}

// The running timers (GUI thread only); a timer dies with its window.
std::map<std::int32_t, QPointer<QTimer>>& Timers() {
  static std::map<std::int32_t, QPointer<QTimer>> timers;
  return timers;
}

void RepaintClockBox(std::int32_t problemId) {
  const TChessProblem* shown = CurrentProblemOrNull();
  if (shown == nullptr || GetProblemId(shown) != problemId) return;
  TRect box;
  SetRectCoords(box, 427, 92, 493, 128);
  InvalidateClientRect(box);
}

void LookAtClock(std::int32_t problemId) {
  // ProblemClockSeconds takes the same lock itself, so it is called before the guard below.
  const std::int64_t seconds = ProblemClockSeconds(problemId);
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProblemClock);
    TProblemClock& clock = Clocks()[problemId];
    if (clock.m_llPaintedSeconds == seconds) return;
    clock.m_llPaintedSeconds = seconds;
  }
  RepaintClockBox(problemId);
}

void SetTimerOnGuiThread(std::int32_t problemId, bool on) {
  auto it = Timers().find(problemId);
  if (!on) {
    if (it != Timers().end()) {
      // deleteLater leaves the destruction to the event loop, so a timer may go even while its own
      // timeout is being handled.
      if (it->second) it->second->deleteLater();
      Timers().erase(it);
    }
    // The box shows where the clock stood.
    LookAtClock(problemId);
    return;
  }
  // An entry whose pointer has become null is a timer destroyed with its window; it is replaced
  // below.
  if (it != Timers().end() && it->second) return;
  if (g_MainWindow == nullptr) return;
  auto* timer = new QTimer(g_MainWindow);
  timer->setInterval(kClockLookMs);
  QObject::connect(timer, &QTimer::timeout, timer, [problemId] { LookAtClock(problemId); });
  timer->start();
  Timers()[problemId] = timer;
}

}  // namespace

void ResetProblemClock(std::int32_t problemId) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProblemClock);
  TProblemClock& clock = Clocks()[problemId];
  clock.m_pWatch = std::make_shared<TSolveStopwatch>();
  // A new stopwatch counts as held, just as m_bOn starts false, so a running clock must release it
  // here to keep the two in step.
  if (clock.m_bOn) clock.m_pWatch->Release();
}

void SetProblemClock(std::int32_t problemId, bool on) {
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProblemClock);
    TProblemClock& clock = Clocks()[problemId];
    // Hold and Release are called on a change only, so repeated starts or stops do not add up. The
    // timer step below runs either way.
    if (clock.m_bOn != on) {
      if (on)
        clock.m_pWatch->Release();
      else
        clock.m_pWatch->Hold();
      clock.m_bOn = on;
    }
  }
  if (IsGuiThread()) {
    SetTimerOnGuiThread(problemId, on);
    return;
  }
  if (TMainWindow* window = g_MainWindow)
    QMetaObject::invokeMethod(
        window, [problemId, on] { SetTimerOnGuiThread(problemId, on); }, Qt::QueuedConnection);
}

bool IsProblemClockRunning(std::int32_t problemId) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProblemClock);
  const auto it = Clocks().find(problemId);
  return it != Clocks().end() && it->second.m_bOn;
}

// The caller shares ownership: after a reset it still holds the old stopwatch, no longer the
// clock's.
std::shared_ptr<TSolveStopwatch> ProblemStopwatch(std::int32_t problemId) {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProblemClock);
  const auto it = Clocks().find(problemId);
  return it == Clocks().end() ? nullptr : it->second.m_pWatch;
}

std::int64_t ProblemClockSeconds(std::int32_t problemId) {
  const std::shared_ptr<TSolveStopwatch> watch = ProblemStopwatch(problemId);
  return watch == nullptr ? -1 : static_cast<std::int64_t>(watch->ElapsedMs() / 1000);
}

std::string FormatClockText(std::int64_t seconds) {
  char text[32];
  // For example 3599 gives "59:59", 3600 gives "1:00:00" and 3725 gives "1:02:05".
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
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_ProblemClock);
  Clocks().clear();
}
