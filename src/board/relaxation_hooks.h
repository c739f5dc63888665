#pragma once
// TRelaxationHooks: what the roots ask of the heuristics layer, which
// provides it: the relaxation of the special heuristics between the passes
// of a solve and the parts of the root's choice that set the heuristics'
// settings. Uninstalled, nothing is relaxed (a step clears the word: the
// next pass is the exact one), no step is counted and no setting changes.

#include <cstdint>
#include <map>
#include <vector>

#include "board/move.h"

struct TChessboard;

// White's root moves by their score (the answer counts of the root
// preparation), lowest first.
using TRootMoveScoreMap = std::map<int, std::vector<TMove>>;

// The relaxation steps a solve can take, and how many of them the time rule
// decides.
struct TRelaxationStepCounts {
  std::uint64_t m_ullSteps = 0;
  std::uint64_t m_ullTimeDependentSteps = 0;
};

struct TRelaxationHooks {
  // The special heuristics the root's position suits, chosen once per solve
  // on the root board: its SH_ word, key and parameters, the problem's own
  // options and the words of a known problem applied; *nodeFlags receives
  // the root's node flags. Uninstalled: false, nothing chosen.
  bool (*SelectSpecialHeuristics)(TChessboard* board, const TRootMoveScoreMap& scores, std::uint16_t* nodeFlags);
  // The relaxation starts afresh on the board's thread: no step taken yet.
  void (*StartRelaxation)(TChessboard* board);
  // One step on the board's SH_ word: 1 weakened, -1 weakened by the time
  // rule, 0 nothing left (the word is then 0).
  std::int8_t (*TryRelaxSpecialHeuristics)(TChessboard* board);
  // The steps the relaxation would take from the board, which it leaves as
  // it found it.
  TRelaxationStepCounts (*CountHeuristicRelaxationSteps)(TChessboard* board, bool stopWhenEdgeHeuristicsGone);
  // Before the first pass: the initial pass of the forced mate under the
  // wider edge heuristic. True when the word changed.
  bool (*RelaxKingEdgeHeuristics)(TChessboard* board);
  // Before the forced-mate root of one root move: the edge heuristic that a
  // lone White queen and bishop cannot keep gives way. True when the word
  // changed (the key recomputed); the caller restores the word and the key.
  bool (*RelaxEdgeForQueenAndBishop)(TChessboard* board);
  // A root whose SH_ word holds SH_FINDFORCEDMATE without its parameters
  // (switched on by name): the level and relax count the position suits.
  // False when the forced-mate search does not suit it: it then runs at
  // level 2 without relaxation.
  bool (*ChooseForcedMateParametersForRoot)(TChessboard* board);
  // The words of the built-in table of known compositions for the root's
  // position (heuristics/choice/predefined_heuristic_words.h).
  void (*ApplyPredefinedHeuristics)(TChessboard* board);
  // The Black figures SH_DONTLETFIGUREUNBLOCK keeps blocked in the root's
  // position: their squares (at most 8) from out[0], their count returned;
  // the root's records of what the choice met are written too. Uninstalled:
  // none.
  std::uint8_t (*FindFiguresNotToUnblock)(TChessboard* board, std::uint8_t* out);
  // Installs the context's kept-blocked list on the board (switching
  // SH_DONTLETFIGUREUNBLOCK on, the key recomputed). Uninstalled: the list
  // stands as it was added.
  void (*SetUpFiguresNotToUnblock)(TChessboard* board);
};
