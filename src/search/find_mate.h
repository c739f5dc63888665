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
// Results, as signed bytes: 1 mate; 0 no mate; 255 doubtful (the answer
// rests on a special heuristic); 253 position repetition (the no-mate
// answer holds only on this line); callers treat 2 and more as mate.
// A search that a stop, a request to leave or a manual-control request cut
// short answers something its callers never use: they look at the control
// block after every child and leave without combining, storing or
// reporting.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t NODE_NO_MATE = 0;
inline constexpr std::uint8_t NODE_MATE = 1;
inline constexpr std::uint8_t NODE_REPETITION = 253;
inline constexpr std::uint8_t NODE_NOT_KNOWN = 254;
inline constexpr std::uint8_t NODE_DOUBTFUL = 255;

// White to move, odd plies. probeTemporaryRegister allows the temporary
// register's answer at the entry (probing instances only).
template <int NodeKind, bool LogMoves, bool ProbeRegisters>
std::uint8_t FindMate(TChessboard* board, bool probeTemporaryRegister);

// Black to move, even plies: 1 when White mates within the plies against
// every reply.
template <int NodeKind, bool LogMoves>
std::uint8_t FindMateBlackToMove(TChessboard* board);

// The Black half run first with the Black king kept on the edge
// (SH_KEEPKINGONTHEEDGE, strict), then, unless that mated, once more as the
// board has it. The board's heuristics come back unchanged.
template <int NodeKind, bool LogMoves>
std::uint8_t FindMateBlackToMoveEdgeFirst(TChessboard* board);

// Whether the White node runs the edge-first half for this child.
bool ShouldTryKingOnEdgeFirstBlack(const TChessboard* board);

// The main search's node: kind 0, no moves log, with register probes.
std::uint8_t FindMate(TChessboard* board, bool probeTemporaryRegister);

// The top node of a nested search: kind 0, no moves log, no probes at its
// entry. After a result of 1 the context's m_MatingMove holds the mating
// move when the node proved it itself.
std::uint8_t FindMateWithoutRegisterProbes(TChessboard* board, bool probeTemporaryRegister);

// The searched answer as a mate claim: 1 and above (taken as a signed
// byte, 2 to 127) count as mate; 0, 255, 254 and 253 do not.
constexpr bool IsMateResult(std::uint8_t result) { return static_cast<std::int8_t>(result) > 0; }
