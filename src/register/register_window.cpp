#include "register/register_window.h"

#include <atomic>

#include "platform/ticks.h"

namespace {

constexpr std::uint32_t SLOTS_BETWEEN_TESTS_MASK = 0x3FF;
constexpr std::uint32_t REPAINT_INTERVAL_MS = 599;

std::atomic<IRegisterWindow*> g_pRegisterWindow{nullptr};

}  // namespace

void SetRegisterWindow(IRegisterWindow* window) { g_pRegisterWindow.store(window, std::memory_order_release); }

IRegisterWindow* GetRegisterWindow() { return g_pRegisterWindow.load(std::memory_order_acquire); }

TClearingRepaint::TClearingRepaint(bool noRepaint) : m_bNoRepaint(noRepaint), m_uiLastTick(GetTickCount()) {}

bool TClearingRepaint::AfterSlot(std::uint32_t slotIndex) {
  if (m_bNoRepaint || (slotIndex & SLOTS_BETWEEN_TESTS_MASK) != SLOTS_BETWEEN_TESTS_MASK) return false;
  IRegisterWindow* window = GetRegisterWindow();
  if (window == nullptr) return false;
  const std::uint32_t now = GetTickCount();
  if (now - m_uiLastTick <= REPAINT_INTERVAL_MS) return false;
  window->RepaintNow();
  m_uiLastTick = now;
  return true;
}
