#pragma once
// FindForcedMate: the forced-mate search node. White, to move on the board,
// may play only the candidates of one generator level; Black answers with
// every reply. 1 when White forces mate within min(2 x limit - 1, plies
// left) plies under that restriction, else 0. A 0 proves nothing: the
// restriction or a stop may have hidden the mate.
//
// One body over six compile-time parameters (the values an instance has are
// fixed when it is built, none is tested while it searches):
//   ForcedMateLevel             0 to 9: the White candidate generator;
//   VerifyHeuristics            1 the verification series, 0 and 255 the
//                               plain series; also the quicker-mate probe's
//                               heuristics;
//   LogMoves                    the instance writes the moves log;
//   UseTemporaryRegister        FM_REGISTER_NONE, FM_REGISTER_LOOKUP_AND_STORE,
//                               or FM_REGISTER_STORE_ONLY (the one-move
//                               evaluation's nodes);
//   CapDepthAfterQueenMove      a White queen move caps the child's limit at 4;
//   m_shLookForQuickerMateDepth 9, 11 or 32767 in the grid; 3, 7, 0, -11 and
//                               -32767 for the searches that enter from
//                               outside it.
// forced_mate_instances.h lists the instances that exist.

#include <cstdint>

#include "board/chessboard.h"
#include "search/find_mate.h"

struct TSharedMoveList;

inline constexpr int FM_REGISTER_NONE = 0;
inline constexpr int FM_REGISTER_LOOKUP_AND_STORE = 1;
inline constexpr int FM_REGISTER_STORE_ONLY = 2;

// The node's answer is Mate or NoMate, nothing else. After a stop or a
// manual-control request aimed at the thread it only unwinds the line
// (IsSearchInterrupted): callers neither use nor store it.
template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
TNodeResult FindForcedMate(TChessboard* board, std::uint16_t limit);

// The node a multithreading level's worker runs: the limit unbounded, the
// White moves taken one by one from the level's shared list.
template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
TNodeResult FindForcedMateOnSharedList(TChessboard* board, TSharedMoveList* shared);

// The limits the outside callers pass.
inline constexpr std::uint16_t FM_UNBOUNDED_LIMIT = 32767;
inline constexpr std::uint16_t FM_ROOT_CHILD_LIMIT = 32766;
inline constexpr std::uint16_t FM_DOUBTFUL_CHECK_LIMIT = 10;
inline constexpr std::uint16_t FM_PRUNING_CHECK_LIMIT = 4;
