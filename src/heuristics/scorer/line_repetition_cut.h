#pragma once
// The scorers' repetition rule: the board after a reply repeats an earlier
// board of the line, and whether the repetition counts.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/line_repetition.h"

struct TLineRepetition {
  bool m_bFound = false;
  int m_iTarget = 0;    // the repeated board's plies remaining
  int m_iDistance = 0;  // plies up to it (parent links inside a quicker-mate probe)
};

// node: Black to move; child: after the reply. cutAtOnce: the repetition
// will cut the node (search mode below 2, no safe mode); otherwise a line
// of at most 15 plies needs the position a third time where the repetition
// is far or a quicker-mate probe runs. candidates: the node's, listed once
// for all its replies (null: the line is walked for this reply).
TLineRepetition FindLineRepetition(const TChessboard* node, const TChessboard* child, bool cutAtOnce,
                                   const TRepetitionCandidates* candidates = nullptr);

// What a found repetition makes of the reply: when the scorer only orders,
// or the repetition is far and does not cut, the reply is marked as a
// repeating one; when it cuts, the level of the node's plies is raised to
// the repeated board's and true answered (the caller decides the node);
// else the pass notes that it saw one, and its lowest target.
bool ApplyFoundRepetition(const TLineRepetition& repetition, bool ordersOnly, bool cutAtOnce, TMove& reply,
                          std::uint16_t& level, bool& seen, std::uint16_t& lowestTarget);
