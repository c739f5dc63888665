/*
 * Gives every call of the host interface a default that does nothing, so a host overrides only the
 * calls it can serve.
 */
#include "platform/engine_host.h"

namespace {

class TNoEngineHost final : public IEngineHost {};

}  // namespace

void IEngineHost::ShowMessage(const std::string&, const std::string&, TMessageIcon) {}

THostAnswer IEngineHost::AskQuestion(const std::string&, const std::string&, THostQuestion, TMessageIcon) {
  return THostAnswer::None;
}

void IEngineHost::ReportProgress(TProgressSource*, const TProgressSource*) {}

void IEngineHost::SetStatusText(const std::string&) {}

void IEngineHost::RepaintNow() {}

bool IEngineHost::IsCtrlDown() { return false; }

bool IEngineHost::IsShiftDown() { return false; }

void IEngineHost::WriteProgramLog(const std::string&) {}

void IEngineHost::PumpMessages() {}

IEngineHost& NoEngineHost() {
  // Built on the first call, which C++ makes safe between threads, and shared by all callers
  // afterwards.
  static TNoEngineHost host;
  return host;
}
