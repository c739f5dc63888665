#pragma once
// The evaluation path of the candidate filter: every candidate looked at one
// move ahead (EvaluateWhiteMove), its result turned into the candidate's
// score byte by a chain of rules, the list sorted ascending on the unsigned
// byte (255 given up, 254 kept but tried last), a tie at the head looked at
// again, and at the root a list of many equal scores handed to the heuristic
// path.

#include "heuristics/filter/filter_call.h"

struct TEvaluationPathExit {
  bool m_bToHeuristicPath = false;  // the root case: rescore on the other path
  int m_iKept = 0;
};

TEvaluationPathExit RunEvaluationPath(TFilterCall& call);

// The candidate's score byte from the working score: the hint offset added,
// weighed by the tablebase byte (255: none), kept within 0..253. A negative
// sum is the best score, never a wrapped one.
std::uint8_t StoreEvaluationScore(int w, std::uint8_t hintOffset, bool tablebase, std::uint8_t tablebaseByte);

// The queen pair at the head of the sorted list: two moves of the White
// queen with one score, the Black king near a side but not in a corner; the
// one whose ray from the king holds fewer weakly guarded squares goes first.
// With exactly two kept moves the entry behind them must score worse (a list
// of two has none, and that counts as worse).
void OrderQueenPair(TChessboard* node, TMove* moves, int count, int kept);

// The hint offset taken back from every byte when no hint took part; a
// best byte (0) stays the best rather than wrapping to the worst.
void TakeBackHintOffset(TMove* moves, int count);
