#pragma once
// What the register asks of the main window: a repaint while it clears large
// tables on the interface thread, and the "Error" box of an incoherent entry.
// The window implements the interface; without one nothing is shown.

#include <cstdint>
#include <string>

class IRegisterWindow {
 public:
  // Invalidate the whole main window and paint it now.
  virtual void RepaintNow() = 0;
  // A message box on the main window with an OK button.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;

 protected:
  ~IRegisterWindow() = default;
};

// TODO(main window): the window registers itself when it exists and clears
// the pointer before it is destroyed.
void SetRegisterWindow(IRegisterWindow* window);
IRegisterWindow* GetRegisterWindow();

// Repaints the main window from a long clearing loop: asked after every slot
// whose index has its low ten bits set, it repaints when the window exists
// and more than 599 ms have passed since the last repaint (or the start).
class TClearingRepaint {
 public:
  explicit TClearingRepaint(bool noRepaint);
  // True when the window was repainted for this slot.
  bool AfterSlot(std::uint32_t slotIndex);

 private:
  bool m_bNoRepaint;
  std::uint32_t m_uiLastTick;
};
