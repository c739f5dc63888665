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
// The switches, one instance each: the node, the pass and the moves.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move_evaluation.h"

// SweepingRook: SH_SWEEPINGWHITEROOK's node, mates in one with the moving
// rules, the full-width mate in two, the search node without register
// probes.
enum class TEvaluationNode : std::uint8_t { Plain, SweepingRook };

// Second: the filter's second look at a tie, every free-piece reply counted.
enum class TEvaluationPass : std::uint8_t { First, Second };

// Root: the root preparation's moves, a longer long-line rule, no in-check
// flag.
enum class TEvaluationMoves : std::uint8_t { Node, Root };

template <TEvaluationNode Node, TEvaluationPass Pass, TEvaluationMoves Moves>
std::int16_t EvaluateWhiteMove(TChessboard* node, TMoveEvaluation& e, bool quick, bool pinCount, bool inCheck);

extern template std::int16_t EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Node>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);
extern template std::int16_t EvaluateWhiteMove<TEvaluationNode::SweepingRook, TEvaluationPass::First,
                                               TEvaluationMoves::Node>(TChessboard*, TMoveEvaluation&, bool, bool,
                                                                       bool);
extern template std::int16_t EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::Second, TEvaluationMoves::Node>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);
extern template std::int16_t EvaluateWhiteMove<TEvaluationNode::SweepingRook, TEvaluationPass::Second,
                                               TEvaluationMoves::Node>(TChessboard*, TMoveEvaluation&, bool, bool,
                                                                       bool);
extern template std::int16_t EvaluateWhiteMove<TEvaluationNode::Plain, TEvaluationPass::First, TEvaluationMoves::Root>(
    TChessboard*, TMoveEvaluation&, bool, bool, bool);

// The forced-mate search of a reply to the evaluated move (board: after
// the reply, White to move): White forces mate within 2 x moves - 1 plies
// with the candidates of level 2 (level 3 where the position repeats).
bool FindForcedMateAfterReply(TChessboard* board, int moves);
