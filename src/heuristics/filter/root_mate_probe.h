#pragma once
// The root mate probe of the capture-knight heuristic: can White force,
// within a few plies, a mate or the safe capture of a Black knight after
// which the ordinary search proves mate? The driver asks at depths 1, 3,
// 5, ... and hands back the first White move of the line found, which the
// heuristic path favours; the line goes to "P<problem id>.log".
//
// The probe orders Black's replies with the reply scorer, which may drop
// some: a mate it finds with every legal reply played is proven, any other
// only a candidate. Only proven mates are stored as certain; the rest go
// under the probe's own heuristics key.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/solution_tree.h"

inline constexpr std::uint8_t MATE_PROBE_NO_MATE = 0;
inline constexpr std::uint8_t MATE_PROBE_MATE = 1;

enum class TMateProbeOutcome : std::uint8_t {
  ProvenMate,     // every legal Black reply was played
  HeuristicMate,  // some reply was left out by the scorer or a register answer rests on one
  NoMate,
};

// The driver, at the search root with White to move. True when a pass
// found a line; *firstMove is its first White move, a null move when none
// was found or the mate-in-one shortcut at the root succeeded.
bool RunRootMateProbe(TChessboard* board, TMove* firstMove);

// White to move, depth odd. 1 mate found (*firstMove its first move when the
// node found it by a move of its own), 0 none, or a temporary register's
// 253 or 255 passed through (not mated for the Black node). *proven tells
// whether a mate rests on every legal Black reply. The tree may be null.
std::uint8_t MateProbeWhiteToMove(TChessboard* board, int depth, TMove* firstMove, TSolutionTreeNode* tree,
                                  bool* proven);
// Black to move: every Black reply loses within the depth.
bool MateProbeBlackToMove(TChessboard* board, int depth, TSolutionTreeNode* tree, bool* proven);

// Records a node's result in the problem's temporary register: a proven
// mate as certain, a heuristic mate and a no-mate under the board's
// heuristics key.
void StoreMateProbeResult(TChessboard* board, int depth, TMateProbeOutcome outcome);
