#include "gui/status_text.h"

#include <atomic>
#include <mutex>

#include "gui/gui_state.h"
#include "gui/main_window.h"

namespace {
std::string g_StatusMessage;
std::atomic<bool> g_StatusIsMessage{true};
}  // namespace

void SetStatusText(const std::string& text) {
  {
    std::lock_guard<TCriticalSection> guard(g_StatusLock);
    g_StatusMessage = text;
    g_StatusIsMessage.store(true);
  }
  InvalidateMainWindow(false);
}

std::string GetStatusText() {
  std::lock_guard<TCriticalSection> guard(g_StatusLock);
  return g_StatusMessage;
}

void SetStatusMessageMode(bool on) { g_StatusIsMessage.store(on); }

bool IsStatusMessageMode() { return g_StatusIsMessage.load(); }
