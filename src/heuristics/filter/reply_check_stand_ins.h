#pragma once
// Routines of the per-reply special-heuristic checks' module that the
// filter asks.

#include "board/chessboard.h"
#include "heuristics/common/choice_material_predicates.h"
#include "heuristics/common/king_zone_attack_balance.h"
#include "heuristics/reply_checks/kept_figure_selection.h"
#include "heuristics/reply_checks/sweeping_rook_pattern.h"

using reply_checks::FindFiguresNotToUnblock;
using reply_checks::SetFiguresNotToUnblock;
