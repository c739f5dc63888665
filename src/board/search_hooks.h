#pragma once
// The one way the kernel and the position predicates ask the modules above
// them: small hook tables, one per concern (search_hook_set.h). A board
// finds each table through its search context; a board without a context,
// or a context without that table, uses the table the program installed.
//
// The short-mate solvers, the blocked-position tests, candidate generation,
// the root solve and the forced-mate root exist: the program (or a test)
// must install them before a search runs. A search without one of them is an error (an
// assertion, and std::logic_error naming the table), never a silent "not
// known": RequireSearchHooks checks this once per solve, and the root
// solve's entry and the forced-mate root fail whenever they are asked
// uninstalled (only passes under SH_FINDFORCEDMATE ask the latter). Make-move asks the
// other three outside searches too (a file's move line, perft), where they
// answer "not known" when not installed. The heuristics' tables answer
// honestly when not installed (nothing claimed, nothing pruned): the
// heuristics layer installs them (heuristics/heuristics_layer_hooks.h).

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/search_hook_set.h"

// The program's table of one concern; null uninstalls it. Install before
// any solve starts.
template <class THooks>
void InstallHooks(const THooks* hooks);
// Installs every table of the set (a null entry or a null set uninstalls).
void InstallSearchHooks(const TSearchHooks* hooks);
// The installed tables (null entries where none is installed).
TSearchHooks InstalledSearchHooks();

// The installed table of one concern, else what it answers uninstalled
// (see above).
template <class THooks>
const THooks& InstalledHooks();

// The board's table of one concern.
template <class THooks, const THooks* TSearchHooks::*Slot>
inline const THooks& BoardHooks(const TChessboard* board) {
  const TSearchContext* context = board->m_pSearchContext;
  const THooks* hooks = context != nullptr ? context->m_Hooks.*Slot : nullptr;
  return hooks != nullptr ? *hooks : InstalledHooks<THooks>();
}

inline const TShortMateHooks& ShortMateHooks(const TChessboard* board) {
  return BoardHooks<TShortMateHooks, &TSearchHooks::m_pShortMates>(board);
}
inline const TBlockedPositionHooks& BlockedPositionHooks(const TChessboard* board) {
  return BoardHooks<TBlockedPositionHooks, &TSearchHooks::m_pBlockedPositions>(board);
}
inline const TCandidateGenerationHooks& CandidateGenerationHooks(const TChessboard* board) {
  return BoardHooks<TCandidateGenerationHooks, &TSearchHooks::m_pCandidateGeneration>(board);
}
inline const TCandidateFilterHooks& CandidateFilterHooks(const TChessboard* board) {
  return BoardHooks<TCandidateFilterHooks, &TSearchHooks::m_pCandidateFilter>(board);
}
inline const THeuristicChoiceHooks& HeuristicChoiceHooks(const TChessboard* board) {
  return BoardHooks<THeuristicChoiceHooks, &TSearchHooks::m_pHeuristicChoice>(board);
}
inline const TRootSolveHooks& RootSolveHooks(const TChessboard* board) {
  return BoardHooks<TRootSolveHooks, &TSearchHooks::m_pRootSolve>(board);
}
inline const TForcedMateRootHooks& ForcedMateRootHooks(const TChessboard* board) {
  return BoardHooks<TForcedMateRootHooks, &TSearchHooks::m_pForcedMateRoot>(board);
}
inline const TRelaxationHooks& RelaxationHooks(const TChessboard* board) {
  return BoardHooks<TRelaxationHooks, &TSearchHooks::m_pRelaxation>(board);
}
// The heuristics' entry: board/heuristics_entry_calls.h.

// What the kernel's own tables answer outside a search when nothing is
// installed: no mate, no forcing check, no blockade (see above).
const TShortMateHooks& ShortMatesNotKnown();
const TBlockedPositionHooks& BlockedPositionsNotKnown();
const TCandidateGenerationHooks& CandidateGenerationNotKnown();

// What the heuristics' tables answer when nothing is installed: no pawn run,
// no pattern, no relaxation (board/heuristics_entry.h: the entry passes
// everything through).
const TCandidateFilterHooks& CandidateFilterNotKnown();
const THeuristicChoiceHooks& HeuristicChoiceStandIns();
const TRelaxationHooks& RelaxationNotInstalled();

// Throws std::logic_error (an assertion first in a debug build) naming the
// first table the board's search needs that is not installed. A solve entry
// calls it once, before its first node.
void RequireSearchHooks(const TChessboard* board);
