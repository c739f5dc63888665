#pragma once
// What the register asks of the main window: a repaint while it clears large
// tables on the interface thread, the "Error" box of an incoherent entry, and
// the boxes and status line of the register's files.
// The window implements the interface; without one nothing is shown.

#include <cstdint>
#include <string>

// The icon of a message box.
enum class TMessageIcon : std::uint8_t { None, Information, Warning };

class IRegisterWindow {
 public:
  // Invalidate the whole main window and paint it now.
  virtual void RepaintNow() = 0;
  // A message box on the main window with an OK button.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The same with an icon; a window that draws no icons shows it plainly.
  virtual void ShowMessageWithIcon(const std::string& caption, const std::string& text, TMessageIcon) {
    ShowMessage(caption, text);
  }
  // Empties the main window's status line.
  virtual void ClearStatusText() {}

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
