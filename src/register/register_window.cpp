/*
 * Limits the repaints of a long loop by two tests, the cheap one on the slot index first, so the
 * clock is read only at slots 1023, 2047 and so on.
 */
#include "register/register_window.h"

#include "platform/ticks.h"

namespace {

constexpr std::uint32_t SLOTS_BETWEEN_TESTS_MASK = 0x3FF;
constexpr std::uint32_t REPAINT_INTERVAL_MS = 599;

}  // namespace

TClearingRepaint::TClearingRepaint(IEngineHost* host, bool noRepaint)
    : m_pHost(host), m_bNoRepaint(noRepaint), m_uiLastTick(GetTickCount()) {}

bool TClearingRepaint::AfterSlot(std::uint32_t slotIndex) {
  if (m_bNoRepaint || (slotIndex & SLOTS_BETWEEN_TESTS_MASK) != SLOTS_BETWEEN_TESTS_MASK) return false;
  if (m_pHost == nullptr) return false;
  const std::uint32_t now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x200 is 768
  // ms.
  if (now - m_uiLastTick <= REPAINT_INTERVAL_MS) return false;
  m_pHost->RepaintNow();
  m_uiLastTick = now;
  return true;
}
