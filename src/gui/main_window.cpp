#include "gui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include "gui/board_mouse.h"
#include "gui/main_window_painting.h"

TMainWindow* g_MainWindow = nullptr;

// ---- Canvas -----------------------------------------------------------------

TMainCanvas::TMainCanvas(QWidget* parent) : QWidget(parent) {
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMainCanvas::paintEvent(QPaintEvent* event) {
  g_PaintDepth.fetch_add(1);
  {
    QPainter painter(this);
    PaintMainWindow(painter, event->rect());
  }
  if (g_WindowReady.load()) {
    g_PaintFinished.store(1);
    if (event->rect().contains(rect())) g_FullPaintFinished.store(1);
  }
  g_PaintDepth.fetch_sub(1);
}

void TMainCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    HandleMouseButtonDown(p.x(), p.y());
  else if (event->button() == Qt::RightButton && g_MainWindow)
    g_MainWindow->OnRightClick(p.x(), p.y(), event->modifiers());
}

void TMainCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    HandleMouseButtonUp(p.x(), p.y(), false);
  else if (event->button() == Qt::MiddleButton)
    HandleMouseButtonUp(p.x(), p.y(), true);
}

void TMainCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (g_MainWindow) g_MainWindow->OnMouseMove(p.x(), p.y());
}

void TMainCanvas::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

bool TMainCanvas::event(QEvent* event) { return QWidget::event(event); }

// ---- Window -----------------------------------------------------------------

TMainWindow::TMainWindow() {
  g_MainWindow = this;
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(g_WindowTitle.c_str()));
  m_pCanvas = new TMainCanvas(this);
  setCentralWidget(m_pCanvas);
  // The status strip is repainted four times a second while the window loads.
  m_pStatusTimer = new QTimer(this);
  m_pStatusTimer->setInterval(250);
  connect(m_pStatusTimer, &QTimer::timeout, this, &TMainWindow::OnStatusTimer);
}

TMainWindow::~TMainWindow() {
  if (g_MainWindow == this) g_MainWindow = nullptr;
}

void TMainWindow::OnCommand(int id, int code) {
  (void)id;
  (void)code;
}

bool TMainWindow::RunCloseSequence() {
  m_bClosing = true;
  return true;
}

void TMainWindow::OnStartupLoaded() {}

void TMainWindow::OnRelayout() {}

void TMainWindow::OnRightClick(int x, int y, Qt::KeyboardModifiers modifiers) {
  (void)x;
  (void)y;
  (void)modifiers;
}

void TMainWindow::OnMouseMove(int x, int y) {
  (void)x;
  (void)y;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (m_bClosing || RunCloseSequence())
    event->accept();
  else
    event->ignore();
}

void TMainWindow::changeEvent(QEvent* event) { QMainWindow::changeEvent(event); }

void TMainWindow::keyPressEvent(QKeyEvent* event) { QMainWindow::keyPressEvent(event); }

void TMainWindow::OnStatusTimer() {
  if (!g_FirstTimerTickDone) {
    g_FirstTimerTickDone = 1;
    InvalidateMainWindow(false);
    return;
  }
  TRect strip;
  SetRectCoords(strip, 5, 5, 640, 30);
  InvalidateClientRect(strip);
}

// ---- Invalidation -------------------------------------------------------------

bool IsGuiThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

void InvalidateMainWindow(bool erase) {
  (void)erase;
  TMainWindow* window = g_MainWindow;
  if (!window) return;
  TMainCanvas* canvas = window->Canvas();
  if (IsGuiThread())
    canvas->update();
  else
    QMetaObject::invokeMethod(
        canvas, [canvas] { canvas->update(); }, Qt::QueuedConnection);
}

void InvalidateClientRect(const TRect& rect) {
  TMainWindow* window = g_MainWindow;
  if (!window) return;
  TMainCanvas* canvas = window->Canvas();
  const QRect area(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  if (IsGuiThread())
    canvas->update(area);
  else
    QMetaObject::invokeMethod(
        canvas, [canvas, area] { canvas->update(area); }, Qt::QueuedConnection);
}

void InvalidateBoardSquare(int file, int rank) { InvalidateClientRect(BoardSquareRect(file, rank)); }

void PumpPendingMessages() {
  if (IsGuiThread()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
