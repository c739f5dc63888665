#pragma once
// Board tests of the Black-reply scorer's module that the filter asks.

#include "heuristics/common/can_white_move_to_square.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/white_attacker_lists.h"
#include "predicates/white_king_neighbourhood.h"
