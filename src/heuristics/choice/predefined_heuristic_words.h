#pragma once
// The words of the built-in table of known compositions
// (problem/predefined_heuristics.h) applied to a root: part of the choice
// of special heuristics, which the root asks through its heuristics table
// (board/relaxation_hooks.h).

#include <set>
#include <string>
#include <string_view>

#include "board/chessboard.h"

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
