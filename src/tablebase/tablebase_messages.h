#pragma once
// Messages of the tablebase client for the user. They are collected while
// the cache and file locks are held and handed to the reporter only after
// every lock is released, so a message box never holds up another thread's
// query. The reporter runs on whichever thread produced the message.

#include <functional>
#include <string>
#include <vector>

enum class TTablebaseMessageKind {
  WriteError,      // no caption, information icon
  ReadError,       // caption "Error", information icon
  DuplicateEntry,  // caption "Warning", information icon
};

struct TTablebaseMessage {
  TTablebaseMessageKind m_Kind;
  std::string m_sText;
};

using TTablebaseMessages = std::vector<TTablebaseMessage>;
using TTablebaseReporter = std::function<void(const TTablebaseMessage&)>;
