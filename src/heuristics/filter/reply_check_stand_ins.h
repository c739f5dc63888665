#pragma once
// Routines of the per-reply special-heuristic checks' module that the
// filter asks: the built ones through their own headers, and the
// sweeping-rook pattern, which comes with the heuristic choice.
// TODO(special-heuristic choice): the sweeping-rook pattern; until it lands
// each test answers that the pattern is not there, so its rule never fires.

#include "board/chessboard.h"
#include "heuristics/reply_checks/choice_material_predicates.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "heuristics/reply_checks/king_zone_attack_balance.h"

bool IsSweepingWhiteRookPosition(TChessboard* board, bool strict);
bool CanForceSweepingRookPosition(TChessboard* board, bool strict);

using reply_checks::FindFiguresNotToUnblock;
using reply_checks::SetFiguresNotToUnblock;
