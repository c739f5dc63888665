#pragma once
// How long each of Black's replies holds out, as the more exact defence
// analysis measures it: the position after the reply (White to move, the
// plies then left) goes through the position analysis at every mate length,
// so that the first length with a key is White's shortest mate. Only what a
// search proved counts: a length needs every shorter one searched without
// finding a key, an escape the pass without heuristics.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

struct TReplyLength {
  enum class TKind : std::uint8_t {
    Mated,    // White mates in m_usPlies plies after it, and not sooner
    Escapes,  // White cannot mate within the plies left after it
    Unknown,  // neither was proven (a stop, or the pass without heuristics off)
  };
  TMove m_Move{};
  TKind m_Kind = TKind::Unknown;
  std::uint16_t m_usPlies = 0;
};

// Every legal reply of the board (Black to move), in the analysis's order.
// The board and its search state come back as they were; the problem's mode
// bits too. Stops early, the rest unknown, when the problem is stopped.
std::vector<TReplyLength> MeasureReplies(TChessProblem* problem, TChessboard* board);

// The replies that hold out longest: every escape when one exists, else
// every reply mated last. Empty when a reply is unknown and could be among
// them (no escape found and some reply unmeasured).
std::vector<TMove> LongestHoldingReplies(const std::vector<TReplyLength>& lengths);
