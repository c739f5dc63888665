#pragma once
// The entry point of the White candidate filter into the tablebase. At a
// node of the first move levels that LichessLevels and the problem's
// LICHESSLEVELS allow (the filter decides that), with White to move and at
// most seven men, the filter calls ApplyTablebaseToWhiteCandidates with its
// candidate list: the position is asked (on the search thread, through the
// cache), and with an answer the list keeps only the moves that mate within
// the plies left, each with its dtz code as sort weight.

#include "board/chessboard.h"
#include "board/move.h"
#include "tablebase/distance_groups.h"
#include "tablebase/tablebase_service.h"
#include "tablebase/tablebase_settings.h"

struct TTablebaseCandidateAnswer {
  bool m_bAnswered = false;  // the cache holds an answer with a move list
  bool m_bDecisive = false;  // the answer names a mate distance for some move
  int m_nCount = 0;          // the candidate count after filtering
};

// groups: the caller's, emptied here and left holding the answer's groups.
TTablebaseCandidateAnswer ApplyTablebaseToWhiteCandidates(TTablebaseService& service,
                                                          const TTablebaseSettings& settings, const TChessboard* board,
                                                          TMove* moves, int count, TTablebaseMoveGroups& groups);
