#pragma once
// Routines of the generic mate search node that the short solvers ask.
//
// TODO(generic search node): the probes and predicates below are built
// from the short contracts the callers rely on; the node's own versions
// replace them. Until then none claims what it cannot prove: a mate only
// where a search proves one, otherwise "not found".

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/black_king_cage.h"
#include "search/find_mate.h"
#include "search/forced_queen_win_line.h"
#include "search/queen_line_probe.h"
#include "search/quicker_mate_depth.h"
#include "search/quicker_mate_further_tests.h"

// The reduced light search that follows one Black man: White mates within
// the depth, a reply that brings the man back onto `square` counting as
// answered. Not built: false.
bool FindMateLightReduced(TChessboard* board, int depth, int followedSquare, int square);
