/*
 * Sets a run's ended flag first, then queues its finish call to the window's thread, if a window
 * exists.
 */
#include "gui/ended_thread_runs.h"

#include <QMetaObject>

#include "gui/main_window.h"

void PostThreadRunEnded(std::atomic<bool>& ended, std::uint64_t serial, void (*finish)(std::uint64_t serial)) {
  ended.store(true, std::memory_order_release);
  if (TMainWindow* window = g_MainWindow)
    QMetaObject::invokeMethod(
        window, [serial, finish] { finish(serial); }, Qt::QueuedConnection);
}
