/*
 * Prints each distinct log line once: the insert into the set decides, and the print stays under
 * the same lock.
 */
#include "platform/console_engine_host.h"

#include <cstdio>

void TConsoleEngineHost::WriteProgramLog(const std::string& text) {
  std::lock_guard<std::mutex> lock(m_csWritten);
  if (!m_setWritten.insert(text).second) return;
  std::fprintf(stderr, "%s: %s\n", m_sTool.c_str(), text.c_str());
}

bool TConsoleEngineHost::HasWritten(const std::string& text) const {
  std::lock_guard<std::mutex> lock(m_csWritten);
  return m_setWritten.count(text) != 0;
}
