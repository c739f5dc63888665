#pragma once
// The main window as the engine's host: message and question boxes, the
// status line, repaints and the progress panel. Engine threads call it; it
// hands the work to the GUI thread (queued, or blocking where the engine
// waits for an answer). Without a window it shows nothing and answers
// nothing.

#include "platform/engine_host.h"

struct TChessProblem;

class TWindowEngineHost final : public IEngineHost {
 public:
  void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon) override;
  THostAnswer AskQuestion(const std::string& caption, const std::string& text, THostQuestion buttons,
                          TMessageIcon icon) override;
  void ReportProgress(TProgressSource* board, const TProgressSource* threadKey) override;
  void SetStatusText(const std::string& text) override;
  void RepaintNow() override;
  bool IsCtrlDown() override;
  bool IsShiftDown() override;
  void WriteProgramLog(const std::string& text) override;
  void PumpMessages() override;
};

// The host of the main window; it outlives every problem.
IEngineHost* WindowEngineHost();

// The problem's messages, questions and progress go to the main window.
void AttachWindowHost(TChessProblem* problem);
// The same for every problem of the collection.
void AttachWindowHostToCollection();
