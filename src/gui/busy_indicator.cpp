/*
 * Counts the running and paused solving threads and sets the window and tray icons to match. The
 * step from no running thread to one starts the icon timer and the step back to none stops it;
 * threads that come and go in between change just the counts. Pauses arrive through a set of
 * problem ids that lets each change of a problem through once. Events and the reset share one
 * lock.
 */
#include "gui/busy_indicator.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <mutex>
#include <set>

#include "gui/main_window.h"
#include "gui/program_icons.h"

TBusyThreadCounts& BusyThreadCounts() {
  static TBusyThreadCounts counts;
  return counts;
}

namespace {

constexpr int kIconFrameMs = 100;

std::mutex g_BusyIndicatorLock;
std::uint32_t g_IconFrame = 0;
int g_LargeIcon = ICON_LARGE;
int g_SmallIcon = ICON_SMALL;
std::set<std::int32_t> g_PausedProblems;  // GUI thread

// The timer is a child of the main window; this guarded pointer turns null by itself when the
// window deletes it.
QPointer<QTimer>& IconTimer() {
  static QPointer<QTimer> timer;
  return timer;
}

// The numbers are recorded even without a window, so the next call can keep one icon and change
// the other.
void ShowIcons(int large, int small) {
  g_LargeIcon = large;
  g_SmallIcon = small;
  if (g_MainWindow == nullptr) return;
  g_MainWindow->setWindowIcon(ProgramIcon(large, small));
}

void ShowTrayIcon(int id) {
  if (g_MainWindow != nullptr && g_MainWindow->TrayIcon() != nullptr)
    g_MainWindow->TrayIcon()->setIcon(QIcon(ProgramIconPixmap(id)));
}

// One turn of the small icon.
void IconTimerProc() {
  const int frame = ICON_SMALL_SOLVING_FIRST + static_cast<int>(g_IconFrame % ICON_SMALL_SOLVING_FRAMES);
  ShowIcons(g_LargeIcon, frame);
  ShowTrayIcon(frame);
  ++g_IconFrame;
}

void StartIconTimer() {
  // A timer that already runs is kept, so there are never two of them turning the icon.
  if (IconTimer() || g_MainWindow == nullptr) return;
  auto* timer = new QTimer(g_MainWindow);
  timer->setInterval(kIconFrameMs);
  QObject::connect(timer, &QTimer::timeout, timer, [] { IconTimerProc(); });
  timer->start();
  IconTimer() = timer;
}

void StopIconTimer() {
  // Stopped at once: a tick still due would turn the icon back.
  if (IconTimer()) {
    IconTimer()->stop();
    IconTimer()->deleteLater();
  }
  IconTimer() = nullptr;
}

}  // namespace

void SetBusyIndicator(int event) {
  std::lock_guard<std::mutex> guard(g_BusyIndicatorLock);
  // A pause and a resume move both counts: -1 adds a paused solve here and then takes a running
  // thread away below, and 2 does the reverse.
  if (event == 2) BusyThreadCounts().m_nPaused.fetch_sub(1);
  if (event == -1) BusyThreadCounts().m_nPaused.fetch_add(1);
  if (event >= 1) {
    // fetch_add returns the count before the addition, so only the first thread gets past this
    // line.
    if (BusyThreadCounts().m_nRunning.fetch_add(1) != 0) return;
    ShowIcons(ICON_LARGE_SOLVING, g_SmallIcon);
    StartIconTimer();
    ShowTrayIcon(ICON_LARGE_SOLVING);
    return;
  }
  // Likewise a returned 1 means that the last running thread has just ended.
  if (BusyThreadCounts().m_nRunning.fetch_sub(1) != 1) return;
  StopIconTimer();
  if (BusyThreadCounts().m_nPaused.load() > 0)
    ShowIcons(ICON_LARGE_PAUSED, ICON_SMALL_SOLVING_FIRST + 1);
  else
    ShowIcons(ICON_LARGE, ICON_SMALL);
  // ShowIcons has just set g_SmallIcon, so the tray shows the same picture as the window.
  ShowTrayIcon(g_SmallIcon);
}

void SetProblemPausedIndicator(std::int32_t problemId, bool paused) {
  // insert and erase tell whether the set changed; pausing a paused problem twice therefore raises
  // no second event.
  if (paused ? g_PausedProblems.insert(problemId).second : g_PausedProblems.erase(problemId) != 0)
    SetBusyIndicator(paused ? -1 : 2);
}

bool IsProblemPausedIndicator(std::int32_t problemId) { return g_PausedProblems.count(problemId) != 0; }

int ShownLargeIcon() { return g_LargeIcon; }
int ShownSmallIcon() { return g_SmallIcon; }
bool IsBusyIconTurning() { return !IconTimer().isNull(); }

void ResetBusyIndicator() {
  std::lock_guard<std::mutex> guard(g_BusyIndicatorLock);
  StopIconTimer();
  BusyThreadCounts().m_nRunning.store(0);
  BusyThreadCounts().m_nPaused.store(0);
  g_IconFrame = 0;
  g_PausedProblems.clear();
  ShowIcons(ICON_LARGE, ICON_SMALL);
}
