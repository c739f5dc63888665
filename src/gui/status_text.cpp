/*
 * Keeps the status text together with the function that composed it, if any, both under the status
 * lock. Each setter replaces the pair, turns the message mode on, and asks for a repaint after
 * releasing the lock. Recomposing feeds the stored function back through the composed setter.
 */
#include "gui/status_text.h"

#include <atomic>
#include <mutex>

#include "gui/gui_state.h"
#include "gui/main_window.h"

namespace {
std::string g_StatusMessage;
std::function<std::string()> g_ComposeStatus;
std::atomic<bool> g_StatusIsMessage{true};
}  // namespace

void SetStatusText(const std::string& text) {
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
    g_StatusMessage = text;
    g_ComposeStatus = nullptr;
    g_StatusIsMessage.store(true);
  }
  InvalidateMainWindow(false);
}

void SetComposedStatusText(std::function<std::string()> compose) {
  const std::string text = compose ? compose() : std::string();
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
    g_StatusMessage = text;
    g_ComposeStatus = std::move(compose);
    g_StatusIsMessage.store(true);
  }
  InvalidateMainWindow(false);
}

std::string GetStatusText() {
  std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
  return g_StatusMessage;
}

void RecomposeStatusText() {
  std::function<std::string()> compose;
  {
    std::lock_guard<TCriticalSection> guard(GuiLocks().m_Status);
    // A text set by SetStatusText leaves no function here, so the call below stores an empty
    // string.
    compose = g_ComposeStatus;
  }
  // Composed outside the lock: composing may read what the lock guards.
  SetComposedStatusText(std::move(compose));
}

void SetStatusMessageMode(bool on) { g_StatusIsMessage.store(on); }

bool IsStatusMessageMode() { return g_StatusIsMessage.load(); }
