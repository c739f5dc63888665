#pragma once
// The special-heuristic checks of a White candidate, made on the child
// before its Black half is searched. A rejected candidate is not searched,
// so the node's no-mate answer turns doubtful; two checks change the
// child's heuristics for the rest of the line instead of rejecting.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The heuristic bits whose checks run here.
inline constexpr std::uint32_t kCandidateCheckMask = 0x20808a6;

// 0 when the candidate may be searched, else the SH_ bit that rejects it.
// Runs only in the search mode with heuristics (1) and with a bit of the
// mask on the child.
std::uint32_t RejectingHeuristicOfCandidate(const TChessboard* node, TChessboard* child, TMove move);
