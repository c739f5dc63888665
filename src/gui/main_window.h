#pragma once
// The one main window: a menu bar above the hand-drawn client area of 640 by
// 557 pixels. Every menu item and accelerator carries its numeric command id
// and ends in OnCommand, which dispatches like the window procedure it
// stands for. Only the GUI thread touches it.

#include <QMainWindow>
#include <QWidget>
#include <cstdint>
#include <string>

#include <memory>

#include "gui/canvas_scale.h"
#include "gui/gui_state.h"
#include "gui/window_state.h"

class QCheckBox;
class QSystemTrayIcon;
class QTimer;

inline constexpr int CLIENT_WIDTH = 640;
inline constexpr int CLIENT_HEIGHT = 557;

// The drawn client area.
class TMainCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TMainCanvas(QWidget* parent);

  // The scale from the layout (640 by 557, taller with an enlarged
  // progress panel) to the widget as it is now.
  TCanvasScale Scale() const;
  // The in-place boxes placed again after the scale changed.
  void PlaceChildren();
  QSize sizeHint() const override { return QSize(CLIENT_WIDTH, CLIENT_HEIGHT); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The in-place boxes stand on the layout: they follow the scale.
  void PlaceChild(QWidget* child);
};

class TMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  TMainWindow();
  ~TMainWindow() override;

  // The command dispatch (menu items, accelerators, drawn buttons, popup
  // menus); `code` is the notification code of an in-place control.
  void OnCommand(int id, int code = 0);

  TMainCanvas* Canvas() const { return m_pCanvas; }

  // The state this window's commands, painting and mouse handling share.
  TWindowState& State() { return *m_pState; }

  // The close sequence; false when the user kept the window open.
  bool RunCloseSequence();

  // Message 1025 of the start-up: tooltips and check box, then a refresh.
  void OnStartupLoaded();
  // Message 1027: lays the progress panel out again.
  void OnRelayout();
  // The client area follows the layout's height while it has the size the
  // program gave it last; a size the user chose is kept, and the drawing
  // scales into it.
  void FollowLayoutHeight();

  // Right click at client (x, y).
  void OnRightClick(int x, int y, Qt::KeyboardModifiers modifiers);
  // The mouse moved to client (x, y).
  void OnMouseMove(int x, int y);

  QCheckBox* RemainingMovesCheckBox() const { return m_pRemainingMoves; }
  QSystemTrayIcon* TrayIcon() const { return m_pTrayIcon; }
  void SetTrayIcon(QSystemTrayIcon* icon) { m_pTrayIcon = icon; }

  // Set while the window closes for good (the quit path has run).
  bool IsClosing() const { return m_bClosing; }
  // Closes the window without the questions of the close sequence.
  void CloseForGood();

  // Timer 10 of the start-up: the status strip is repainted every 250 ms.
  void StartStatusTimer();
  void StopStatusTimer();

  // The tooltip text of a client point (the control tooltips).
  std::string TooltipAt(int x, int y) const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OnStatusTimer();
  void ShowScalingWarningOnce();
  // Enter commits and Escape cancels the in-place boxes; true when taken.
  bool HandleEditKey(int key);

  // Made before the window is published in g_MainWindow, destroyed after
  // it is withdrawn.
  std::unique_ptr<TWindowState> m_pState = std::make_unique<TWindowState>();
  TMainCanvas* m_pCanvas = nullptr;
  QTimer* m_pStatusTimer = nullptr;
  QCheckBox* m_pRemainingMoves = nullptr;
  QSystemTrayIcon* m_pTrayIcon = nullptr;
  bool m_bClosing = false;
  bool m_bTrayPending = false;
  // The client size the program set last (the nominal one at first).
  QSize m_ProgramCanvasSize{CLIENT_WIDTH, CLIENT_HEIGHT};
};

extern TMainWindow* g_MainWindow;

// Invalidations of the client area; from any thread (off the GUI thread
// they are queued to it). The erase flag is kept for the callers' sake: the
// whole area is always repainted from scratch.
void InvalidateMainWindow(bool erase);
void InvalidateClientRect(const TRect& rect);
void InvalidateBoardSquare(int file, int rank);

// Runs the window's pending events (the wait loops of the commands).
void PumpPendingMessages();

// True on the GUI thread.
bool IsGuiThread();
