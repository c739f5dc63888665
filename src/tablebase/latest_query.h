#pragma once
// TLatestTablebaseQuery: asking about positions for a caller that must never
// wait for the network (the window's thread). Ask copies what the query
// needs and returns at once; one query thread of the service works through
// the positions handed in, one query at a time. A position handed in while
// a query runs replaces the one still waiting, if any: of a quick run
// through problems only the position shown last is worth asking, and it is
// asked as soon as the query under way ends.
//
// The thread takes its turn with the program's other queries (waiting up to
// the settings' limit, on its own thread, and then asking all the same) and
// asks through the cache (QueryTablebaseCached), whose callback receives
// the key and the status on that thread.

#include <cstdint>
#include <memory>

#include "board/chessboard.h"
#include "tablebase/search_answers.h"
#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"

struct TLatestTablebaseQueryState;  // latest_query.cpp

class TLatestTablebaseQuery {
 public:
  // The service must outlive the object; closing the service ends the
  // thread (positions still waiting then are dropped).
  explicit TLatestTablebaseQuery(TTablebaseService& service);
  ~TLatestTablebaseQuery();
  TLatestTablebaseQuery(const TLatestTablebaseQuery&) = delete;
  TLatestTablebaseQuery& operator=(const TLatestTablebaseQuery&) = delete;

  // Hands the board's position in. TB_START_NOT_ASKED when it is not to be
  // asked (MayAskTablebase) or the service is closing; TB_START_THREAD when
  // it waits for the query thread. Nothing of the board is read after the
  // return. An error starting the thread reaches the caller, with nothing
  // left waiting.
  std::uint8_t Ask(const TChessboard* board, const TTablebaseSettings& settings, TTablebaseQueryCallback callback);

  // No position waiting and the query thread of this object ended its last
  // query (its callback included).
  bool IsIdle() const;

 private:
  TTablebaseService& m_Service;
  // Shared with the query thread, which may outlive this object until the
  // service joins it.
  std::shared_ptr<TLatestTablebaseQueryState> m_pState;
};
