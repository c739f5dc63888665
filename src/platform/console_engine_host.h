#pragma once
// The host of the console tools: the program log goes to the error stream
// after the tool's name, each line once (a refused data file is named once
// however often it is tried); boxes and questions show nothing and answer
// nothing. Safe to call from any thread.

#include <mutex>
#include <set>
#include <string>

#include "platform/engine_host.h"

class TConsoleEngineHost final : public IEngineHost {
 public:
  explicit TConsoleEngineHost(std::string tool) : m_sTool(std::move(tool)) {}

  void WriteProgramLog(const std::string& text) override;
  // True when the line went to the error stream already.
  bool HasWritten(const std::string& text) const;

 private:
  const std::string m_sTool;
  mutable std::mutex m_csWritten;
  std::set<std::string> m_setWritten;  // guarded by m_csWritten
};
