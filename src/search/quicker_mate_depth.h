#pragma once
// The quicker-mate probe that the Black half of the main node runs on the
// position after each Black reply: the runs of the fixed-cap probes up to a
// depth that the problem sets or that the board's heuristics, material and
// plies give, and then the few targeted lines of the further tests.

#include <cstdint>

#include "board/chessboard.h"
#include "board/heuristic_line_state.h"

// The depth D of the probe for the board (the rules applied in order). Sets
// *decline and answers 0 when the probe must answer false at once (an
// indicated reply of the zugzwang heuristic at the root's second ply).
// `outermost` tells whether the probe is the first on the thread.
std::uint16_t QuickerMateDepth(TChessboard* board, bool outermost, bool* decline);

// The depth the one-move evaluation of a White candidate allows the probe at
// the unfiltered root (0xFFFF: no bound).
inline void BoundEvaluationProbes(TEvaluationProbeBound& bound, std::uint16_t plies) {
  bound.m_usEvaluationProbeDepth = plies;
}

// White to move: true when White mates within min(plies, D), or a further
// test proved a mate within the plies. False at once while the iterative
// short-mate search runs on the thread. The board, the context's probe
// bookkeeping and the solve's position count come back as on entry.
bool LookForQuickerMateWithDepthSetting(TChessboard* board);

// The probe of node kind NodeKind: its runs and its queen-line test are
// those of that kind. Kind 0 is the probe above. Kinds 1 and 2 run no
// further tests, and unless the problem asks them to work the depth out
// they search up to the plies less one move.
template <int NodeKind>
bool LookForQuickerMateWithDepthSetting(TChessboard* board);
