#pragma once
// The generic mate search node: can White, to move on the board, force mate
// within the board's plies? FindMate is the White-to-move node and
// FindMateBlackToMove its Black-to-move half, which asks FindMate again for
// every Black reply. Children are made on the search context's slots, never
// unmade.
//
// The node is one template over NodeKind (0 the main search; 1 the node of
// the defence analysis, whose Black half examines every reply of the
// analysed position; 2 the light node below the analysis's replies, which
// keeps the proof-node count), LogMoves (the instance writes the moves log)
// and ProbeRegisters (the node may answer at its entry from stored
// results); find_mate_instances.cpp lists the instances that exist.
//
// A search that a stop, a request to leave or a manual-control request cut
// short answers something its callers never use: they look at the control
// block after every child and leave without combining, storing or
// reporting.

#include <cstdint>

#include "board/chessboard.h"

// The answer of a node, one byte that the search combines as a signed
// byte: 1 and above mate; 0 no mate; -1 doubtful (the answer rests on a
// special heuristic); -2 not known; -3 and below a position repetition (the
// no-mate answer holds only on this line). Only IsMate and IsVerdict turn
// it into a claim, so that doubtful, not known and a repetition never
// become one.
enum class TNodeResult : std::uint8_t {
  NoMate = 0,
  Mate = 1,
  Repetition = 253,
  NotKnown = 254,
  Doubtful = 255,
};
static_assert(sizeof(TNodeResult) == 1);

// The answer as a mate claim: 1 and above (as a signed byte, 2 to 127)
// count as mate; no mate, doubtful, not known and a repetition do not.
constexpr bool IsMate(TNodeResult result) { return static_cast<std::int8_t>(result) > 0; }
// A repetition: 253 and below, as a signed byte.
constexpr bool IsRepetition(TNodeResult result) { return static_cast<std::int8_t>(result) <= -3; }
// A certain answer: a mate or no mate.
constexpr bool IsVerdict(TNodeResult result) { return IsMate(result) || result == TNodeResult::NoMate; }
// Of two answers, the one that claims least (the smaller signed byte).
constexpr TNodeResult LeastOf(TNodeResult a, TNodeResult b) {
  return static_cast<std::int8_t>(b) < static_cast<std::int8_t>(a) ? b : a;
}

// White to move, odd plies. probeTemporaryRegister allows the temporary
// register's answer at the entry (probing instances only).
template <int NodeKind, bool LogMoves, bool ProbeRegisters>
TNodeResult FindMate(TChessboard* board, bool probeTemporaryRegister);

// Black to move, even plies: 1 when White mates within the plies against
// every reply.
template <int NodeKind, bool LogMoves>
TNodeResult FindMateBlackToMove(TChessboard* board);

// The Black half right after a root move (kind 0). In a threaded root
// worker's line the workers on the root move claim its replies
// (search/reply_claims.h) and a helper walks them in its own order.
template <bool LogMoves>
TNodeResult FindMateRootMoveReplies(TChessboard* board);

// The Black half run first with the Black king kept on the edge
// (SH_KEEPKINGONTHEEDGE, strict), then, unless that mated, once more as the
// board has it. The board's heuristics come back unchanged.
template <int NodeKind, bool LogMoves>
TNodeResult FindMateBlackToMoveEdgeFirst(TChessboard* board);

// Whether the White node runs the edge-first half for this child.
bool ShouldTryKingOnEdgeFirstBlack(const TChessboard* board);

// The main search's node: kind 0, no moves log, with register probes.
TNodeResult FindMate(TChessboard* board, bool probeTemporaryRegister);

// The top node of a nested search: kind 0, no moves log, no probes at its
// entry. After a mate the context's m_MatingMove holds the mating
// move when the node proved it itself.
TNodeResult FindMateWithoutRegisterProbes(TChessboard* board, bool probeTemporaryRegister);
