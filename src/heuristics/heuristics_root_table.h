#pragma once
// The heuristics layer's root entry (board/heuristics_root_entry.h): the
// one-move evaluation of a root move (filter/), and the sea-snake root: the
// analyses of White's moves and the single-defence key that may choose the
// heuristic (choice/), and the probe map and move list of a root that
// shows it (sea_snake/).

#include "board/heuristics_root_entry.h"

const THeuristicsRootEntry& HeuristicsLayerRootEntry();
