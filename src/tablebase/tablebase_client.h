#pragma once
// CLiChess: the HTTP client of the online tablebase. One query is a GET of
// "standard?fen=" followed by the FEN with blanks written as '_'; the reply
// is read by ReadTablebaseReply.

#include <string_view>

#include "tablebase/http_client.h"
#include "tablebase/tablebase_records.h"

class CLiChess : public HTTPConnect {
 public:
  using HTTPConnect::HTTPConnect;

  // Asks about one position. No answer (no network, a refused or failed
  // request, a reply that does not read) gives the unusable record:
  // category undetermined, dtm none, count -1. Never throws.
  TTablebaseResult QueryTablebase(std::string_view fenKey) const;
};
