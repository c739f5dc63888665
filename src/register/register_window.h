#pragma once
// What the register asks of the main window while it clears large tables on
// the interface thread: a repaint now and then. The window is reached
// through the host of the register's problem (engine_host.h).

#include <cstdint>

#include "platform/engine_host.h"

// Repaints the main window from a long clearing loop: asked after every slot
// whose index has its low ten bits set, it repaints when there is a host and
// more than 599 ms have passed since the last repaint (or the start).
class TClearingRepaint {
 public:
  TClearingRepaint(IEngineHost* host, bool noRepaint);
  // True when the window was repainted for this slot.
  bool AfterSlot(std::uint32_t slotIndex);

 private:
  IEngineHost* m_pHost;
  bool m_bNoRepaint;
  std::uint32_t m_uiLastTick;
};
