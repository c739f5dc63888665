#pragma once
// The heuristics layer's node table (board/heuristics_entry.h): its White
// candidate filter (filter/), its Black-reply scorers and their searches
// (scorer/), its checks of one reply (reply_checks/), its rule for the
// verification of a candidate key, the sea-snake node moves (sea_snake/)
// and the single-queen-mate orders (choice/), in the table's words. The
// root entry is heuristics_root_table.h.

#include "board/heuristics_entry.h"

const THeuristicsEntry& HeuristicsLayerEntry();
