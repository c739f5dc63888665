#pragma once
// The one way a SH_ word given from outside the choice (the heuristics
// dialog, a word named for the solve) reaches a root board: the word, its
// key and the search mode stay consistent, so the passes that follow see
// exactly that word.

#include <cstdint>

struct TChessboard;

// Stores the word and recomputes the heuristics key; an empty word makes
// the board's search one without special heuristics (search mode 2).
void SetSpecialHeuristicsWord(TChessboard* board, std::uint32_t word);

// The root switching to SH_SEASNAKE: SH_KEYWHITEFIGURE goes, then
// SH_FINDFORCEDMATE when it was set; the key follows each change.
void ClearKeyFigureAndForcedMateHeuristics(TChessboard* board);
