#pragma once
// The heuristic choice for little material: a fixed table of material
// patterns and king positions, some confirmed by a short trial search.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/relaxation/heuristic_trials.h"

// fewMenCall: the stand-alone choice of a position of at most seven men
// (else a step of the full choice). keepProbeFlag: node flag 0x800 was set
// when the caller's choice began. Writes SH_ bits and parameters; returns
// node flags.
std::uint16_t SelectSpecialHeuristicsForFewMen(TChessboard* board, bool fewMenCall, bool keepProbeFlag,
                                               THeuristicTrialCache* cache);

// The left file (0 to 6) of the first pair of Black pawns on neighbouring
// files, ranks 2 to 7, with no White pawn on those files or the files beside
// them and no White man below the lower pawn of either file; -1 none.
int FindPassedBlackPawnPairFile(const TChessboard* board);

// Node flag of the few-men choice.
inline constexpr std::uint16_t NF_FEW_MEN = 0x0002;
