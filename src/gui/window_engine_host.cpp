#include "gui/window_engine_host.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <functional>
#include <string>
#include <utility>

#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/program_log.h"
#include "gui/progress_report.h"
#include "gui/solve_thread.h"
#include "gui/status_text.h"
#include "problem/chess_problem.h"
#include "problem/problem_file.h"

namespace {

unsigned IconFlags(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Information:
      return MB_ICONINFORMATION;
    case TMessageIcon::Warning:
      return MB_ICONWARNING;
    case TMessageIcon::Question:
      return MB_ICONQUESTION;
    case TMessageIcon::None:
      break;
  }
  return 0;
}

THostAnswer AnswerOf(int button) {
  switch (button) {
    case IDYES:
      return THostAnswer::Yes;
    case IDNO:
      return THostAnswer::No;
    case IDCANCEL:
      return THostAnswer::Cancel;
    default:
      return THostAnswer::None;
  }
}

// Runs the work on the GUI thread: at once there, else queued to the window
// (dropped without one).
void QueueOnGuiThread(std::function<void()> work) {
  if (IsGuiThread()) {
    work();
    return;
  }
  if (TMainWindow* window = g_MainWindow) QMetaObject::invokeMethod(window, std::move(work), Qt::QueuedConnection);
}

}  // namespace

void TWindowEngineHost::ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon) {
  // The engine does not wait for the box: a thread the GUI thread is
  // waiting for must never wait for the GUI thread. While the GUI thread
  // waits for a stop, the box waits for the stop.
  QueueOnGuiThread([caption, text, icon] {
    ShowAfterStopWaits([caption, text, icon] { ShowMessageBox(g_MainWindow, text, caption, MB_OK | IconFlags(icon)); });
  });
}

THostAnswer TWindowEngineHost::AskQuestion(const std::string& caption, const std::string& text, THostQuestion buttons,
                                           TMessageIcon icon) {
  const unsigned flags = (buttons == THostQuestion::YesNoCancel ? MB_YESNOCANCEL : MB_YESNO) | IconFlags(icon);
  if (IsGuiThread()) return AnswerOf(ShowMessageBox(g_MainWindow, text, caption, flags));
  TMainWindow* window = g_MainWindow;
  if (window == nullptr) return THostAnswer::None;
  int button = 0;
  QMetaObject::invokeMethod(
      window,
      [&] {
        // The GUI thread waits for a stop: the question is declined
        // without a box, and the stop goes on.
        if (IsWaitingForStop())
          button = buttons == THostQuestion::YesNoCancel ? IDCANCEL : IDNO;
        else
          button = ShowMessageBox(g_MainWindow, text, caption, flags);
      },
      Qt::BlockingQueuedConnection);
  return AnswerOf(button);
}

void TWindowEngineHost::ReportProgress(TProgressSource* board, const TProgressSource* threadKey) {
  OnEngineProgress(ReportedBoard(board), ReportedBoard(threadKey));
}

void TWindowEngineHost::SetStatusText(const std::string& text) {
  // Safe from any thread: the text is kept under its lock.
  ::SetStatusText(text);
}

void TWindowEngineHost::RepaintNow() {
  if (!IsGuiThread()) {
    InvalidateMainWindow(true);
    return;
  }
  if (TMainWindow* window = g_MainWindow) window->Canvas()->repaint();
}

// Only the GUI thread knows the keys of the input it is handling.
bool TWindowEngineHost::IsCtrlDown() {
  return IsGuiThread() && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

bool TWindowEngineHost::IsShiftDown() {
  return IsGuiThread() && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

// The GUI thread serves its own events; an engine thread has none to serve.
void TWindowEngineHost::WriteProgramLog(const std::string& text) { WriteGuiLog(text); }

void TWindowEngineHost::PumpMessages() { PumpPendingMessages(); }

IEngineHost* WindowEngineHost() {
  static TWindowEngineHost host;
  return &host;
}

void AttachWindowHost(TChessProblem* problem) {
  // Shown again while its solve's threads report to the host it has: the
  // pointer is written only when it changes (a problem new to the window,
  // never one being solved).
  if (problem != nullptr && problem->m_pHost != WindowEngineHost()) problem->m_pHost = WindowEngineHost();
}

void AttachWindowHostToCollection() {
  for (auto& entry : g_ProblemFile.m_mapProblems) AttachWindowHost(entry.second);
}
