#pragma once
// EvaluateWhiteMove: the one-move look-ahead of one White candidate. It
// plays the candidate on the node's child slot, tests the line for a
// repetition, chooses how deep a short mate search each Black reply
// deserves, plays every reply and counts those that no register probe and
// no short search answers with a mate (the surviving replies), filling the
// candidate's TMoveEvaluation (board/move_evaluation.h) on the way.
//
// The result: the number of surviving replies, 0 when there is none (mate,
// stalemate, or every reply mated), or a code of move_evaluation.h: -1 the
// candidate cannot be made, 127 it repeats the line, 96 + survivors a reply
// refutes it, 48 + survivors a reply is doubtful, 32 a single survivor
// leads to a transposition. With the quick flag and exactly two survivors
// the candidate is evaluated once more without it.
//
// Members: SweepingRook (SH_SWEEPINGWHITEROOK's node: mates in one with the
// moving rules, the full-width mate in two, the search node without
// register probes), SecondPass (the filter's second look at a tie: every
// free-piece reply counted), RootMoves (the root preparation: a longer
// long-line rule, no in-check flag).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move_evaluation.h"

template <bool SweepingRook, bool SecondPass, bool RootMoves>
std::int16_t EvaluateWhiteMove(TChessboard* node, TMoveEvaluation& e, bool quick, bool pinCount, bool inCheck);

extern template std::int16_t EvaluateWhiteMove<false, false, false>(TChessboard*, TMoveEvaluation&, bool, bool, bool);
extern template std::int16_t EvaluateWhiteMove<true, false, false>(TChessboard*, TMoveEvaluation&, bool, bool, bool);
extern template std::int16_t EvaluateWhiteMove<false, true, false>(TChessboard*, TMoveEvaluation&, bool, bool, bool);
extern template std::int16_t EvaluateWhiteMove<true, true, false>(TChessboard*, TMoveEvaluation&, bool, bool, bool);
extern template std::int16_t EvaluateWhiteMove<false, false, true>(TChessboard*, TMoveEvaluation&, bool, bool, bool);

// The forced-mate search of a reply to the evaluated move (board: after
// the reply, White to move): White forces mate within 2 x moves - 1 plies
// with the candidates of level 2 (level 3 where the position repeats).
bool FindForcedMateAfterReply(TChessboard* board, int moves);
