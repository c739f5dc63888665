/*
 * Stands in for the engine's host without any window: calls that show, report or log something
 * append their arguments to a vector or raise a counter, then return at once. A test sets the
 * answer and the key flags beforehand and reads the records afterwards. Nothing here locks, so
 * calls must come from one thread at a time.
 */
#pragma once
// A host that records what the engine asks of it, for tests.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine_host.h"

class TRecordingHost : public IEngineHost {
 public:
  struct TMessage {
    std::string m_sCaption;
    std::string m_sText;
    TMessageIcon m_Icon;
  };
  struct TProgress {
    // Kept as bare pointers: they can be compared after the run, but followed only while their
    // objects live.
    TProgressSource* m_pBoard;
    const TProgressSource* m_pThreadKey;
  };

  void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon) override {
    m_vMessages.push_back({caption, text, icon});
  }
  THostAnswer AskQuestion(const std::string& caption, const std::string& text, THostQuestion,
                          TMessageIcon icon) override {
    m_vQuestions.push_back({caption, text, icon});
    // The kind of question is ignored: each one gets the same preset answer.
    return m_Answer;
  }
  void ReportProgress(TProgressSource* board, const TProgressSource* threadKey) override {
    m_vProgress.push_back({board, threadKey});
  }
  void SetStatusText(const std::string& text) override { m_vStatusTexts.push_back(text); }
  void RepaintNow() override { ++m_iRepaints; }
  bool IsCtrlDown() override { return m_bCtrlDown; }
  bool IsShiftDown() override { return m_bShiftDown; }
  void PumpMessages() override { ++m_iPumps; }
  void WriteProgramLog(const std::string& text) override { m_vLogLines.push_back(text); }

  // The status line was emptied this many times.
  int StatusClears() const {
    int clears = 0;
    // Repeated clears count separately: the texts "", "a", "", "" give 3.
    for (const std::string& text : m_vStatusTexts)
      if (text.empty()) ++clears;
    return clears;
  }

  THostAnswer m_Answer = THostAnswer::Yes;
  bool m_bCtrlDown = false;
  bool m_bShiftDown = false;
  std::vector<TMessage> m_vMessages;
  std::vector<TMessage> m_vQuestions;
  std::vector<TProgress> m_vProgress;
  std::vector<std::string> m_vStatusTexts;
  std::vector<std::string> m_vLogLines;
  int m_iRepaints = 0;
  int m_iPumps = 0;
};
