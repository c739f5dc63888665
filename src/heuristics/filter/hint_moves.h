#pragma once
// The hint moves of a problem (its sort indications by move number) and the
// expected-move table, as the candidate filter weighs a candidate by them.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/filter/filter_call.h"
#include "problem/sort_indications.h"

// The first hint record of the call's move number, else of move number 0,
// that the candidate matches (the child is the board after it); null none.
const TSortIndication* FindHintForCandidate(TChessboard* node, TChessboard* child, TMove move, std::int16_t moveNumber);

// What a matched hint makes of the candidate: forbidden, the best byte, a
// byte by its letters, or no match after all (a text without letters).
enum class THintEffect : std::uint8_t { None, Forbidden, Best, Letters };
struct THintAnswer {
  THintEffect m_Effect = THintEffect::None;
  int m_iLetters = 0;  // the position text's letter count (Letters)
};
THintAnswer ReadHint(const TSortIndication& hint);

// The candidate is the node's expected move (node flag 0x8000 in force).
bool MatchesExpectedMove(const TChessboard* node, TMove move);

// The letter maximum of the problem's hint map.
std::uint8_t HintLetterMaximum(const TChessboard* node);

// What fixes the candidate's byte at the call, where hints are in force:
// the answer of its hint record, else Best for the expected move; None when
// neither speaks. A hint found is marked on the call.
THintAnswer FindCandidateHint(TFilterCall& call, TChessboard* child, TMove move);
