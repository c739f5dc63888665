/*
 * Both rook-position queries answer false, whatever the board or strict flag.
 */
#include "heuristics/filter/reply_check_stand_ins.h"

bool IsSweepingWhiteRookPosition(TChessboard* /*board*/, bool /*strict*/) { return false; }
bool CanForceSweepingRookPosition(TChessboard* /*board*/, bool /*strict*/) { return false; }
