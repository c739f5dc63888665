#include "tablebase/tablebase_client.h"

#include <string>

#include "tablebase/tablebase_reply.h"

TTablebaseResult CLiChess::QueryTablebase(std::string_view fenKey) const {
  // A FEN needs nothing but letters, digits, '/', '-' and '_' (for the
  // blanks); anything else must not reach the request line.
  for (const char c : fenKey) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_';
    if (!plain) return TTablebaseResult{};
  }
  if (fenKey.empty()) return TTablebaseResult{};
  try {
    const std::string reply = GetHTMLPage("standard?fen=" + std::string(fenKey));
    if (reply.empty()) return TTablebaseResult{};
    return ReadTablebaseReply(reply);
  } catch (...) {
    return TTablebaseResult{};
  }
}
