#pragma once
// Predefined heuristics of well-known compositions: for a few start
// positions, words that adjust the special heuristics the program chooses
// by itself (swap one heuristic for another, make one strict, keep Black men
// blocked, set the quicker-mate depth, demand safe mode). The heuristics
// apply them (heuristics/choice/predefined_heuristic_words.h).
//
// Every table of known compositions is keyed by the placement key: the
// first field of the position's FEN (GetFenString with placementOnly), so a
// composition is found whatever the side to move or castling rights.

#include <map>
#include <set>
#include <string>

using TPredefinedHeuristicsTable = std::map<std::string, std::set<std::string>>;

// Built once during static initialisation and never changed, so solver
// threads read it without a lock.
extern const TPredefinedHeuristicsTable g_PredefinedHeuristics;

// The built-in (key, words) list as a map; of a key listed twice the first
// pair would win.
TPredefinedHeuristicsTable BuildPredefinedHeuristicsTable();
