#pragma once
// Predefined sort indications: for one composition whose solution runs
// through many similar positions, the White move to play in each of them,
// bound to the position by its placement key; and the test whether a
// position starts a composition that any built-in table knows.

#include <map>
#include <string>

// Start position -> (position reached -> White move in long notation without
// move number, "Kd1-d2", "Nf3:d4").
using TPredefinedSortIndicationsTable = std::map<std::string, std::map<std::string, std::string>>;

// Built once during static initialisation and never changed; read without
// locks.
extern const TPredefinedSortIndicationsTable g_PredefinedSortIndications;

// The inner map from the built-in (position, move) list, then the outer map
// from the one (start position, inner map) pair.
TPredefinedSortIndicationsTable BuildPredefinedSortIndications();

// True when the placement key (exact bytes) is a key of the predefined
// heuristics, of the known solutions or of the predefined sort indications.
// A whole FEN is no key.
bool HasPredefinedData(const char* key);
