#pragma once
// Predefined heuristics of well-known compositions: for a few start
// positions, words that adjust the special heuristics the program chooses
// by itself (swap one heuristic for another, make one strict, keep Black men
// blocked, set the quicker-mate depth, demand safe mode).
//
// Every table of known compositions is keyed by the placement key: the
// first field of the position's FEN (GetFenString with placementOnly), so a
// composition is found whatever the side to move or castling rights.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "board/chessboard.h"

using TPredefinedHeuristicsTable = std::map<std::string, std::set<std::string>>;

// Built once during static initialisation and never changed, so solver
// threads read it without a lock.
extern const TPredefinedHeuristicsTable g_PredefinedHeuristics;

// The built-in (key, words) list as a map; of a key listed twice the first
// pair would win.
TPredefinedHeuristicsTable BuildPredefinedHeuristicsTable();

// Applies one word to the board, its search context and its problem (words
// that match no form are ignored). Throws TTextError "Invalid square
// description at index " + index + ": " + squares, or "Invalid square", for
// a bad square of a "DLFU(...)" word; nothing is changed by that word then.
void ApplyPredefinedHeuristicWord(TChessboard* board, std::string_view word);

// Applies the words one after the other. An error ends the list (earlier
// words keep their effect) and is shown in an information box through the
// host of the board's solve or problem ("Error occurred in
// ApplyPredefinedAdditionalHeuristics() : " + text).
void ApplyPredefinedHeuristicWords(TChessboard* board, const std::set<std::string>& words);

// Looks the board's placement up and applies the words of its entry in set
// order; nothing without an entry. Called by the choice of special heuristics when predefined
// data are enabled; it does not recompute the heuristics key.
void ApplyPredefinedAdditionalHeuristics(TChessboard* board);
