#pragma once
// The heuristics layer's entry (board/heuristics_entry.h): its White
// candidate filter (filter/), its Black-reply scorers and their searches
// (scorer/), its checks of one reply (reply_checks/) and its rule for the
// verification of a candidate key, in the entry's words.

#include "board/heuristics_entry.h"

const THeuristicsEntry& HeuristicsLayerEntry();
