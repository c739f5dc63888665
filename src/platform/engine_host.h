#pragma once
// IEngineHost: everything the engine asks of the program around it. The
// main window implements it; a solve reaches it through its control block,
// and loading code outside a solve through the problem or a parameter. A
// missing host shows nothing and answers nothing (NoEngineHost).
//
// The engine calls it from its own threads: an implementation hands the
// work to its interface thread and waits only where an answer is needed.

#include <cstdint>
#include <string>

#include "platform/progress_source.h"

// The icon of a message box.
enum class TMessageIcon : std::uint8_t { None, Information, Warning, Question };

// The answer to a question; None when nobody could answer.
enum class THostAnswer : std::uint8_t { None, Yes, No, Cancel };

// The buttons of a question.
enum class THostQuestion : std::uint8_t { YesNo, YesNoCancel };

class IEngineHost {
 public:
  // A message box with an OK button; a host that draws no icons shows it
  // plainly.
  virtual void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon);
  // A question box; waits for the answer.
  virtual THostAnswer AskQuestion(const std::string& caption, const std::string& text, THostQuestion buttons,
                                  TMessageIcon icon);
  // Progress of a search: (its board, null) while it runs, (null, a
  // thread's key: the first board of its node stack) when that thread ends,
  // so that the display forgets it. The host limits its own rate.
  virtual void ReportProgress(TProgressSource* board, const TProgressSource* threadKey);
  // Replaces the text of the status line; an empty text clears it.
  virtual void SetStatusText(const std::string& text);
  // Invalidates the whole window and paints it now.
  virtual void RepaintNow();
  // The modifier keys of the input being handled.
  virtual bool IsCtrlDown();
  virtual bool IsShiftDown();
  // One line for the program log; never a box, since a search thread may
  // write it.
  virtual void WriteProgramLog(const std::string& text);
  // Serves the interface's pending events, so that it stays alive while the
  // engine works on its thread.
  virtual void PumpMessages();

 protected:
  ~IEngineHost() = default;
};

// The host that shows nothing and answers nothing.
IEngineHost& NoEngineHost();

// The host, or NoEngineHost for null.
inline IEngineHost& HostOrNone(IEngineHost* host) { return host != nullptr ? *host : NoEngineHost(); }
