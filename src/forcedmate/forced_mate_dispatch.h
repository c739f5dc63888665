#pragma once
// The run-time selector of the forced-mate node: a key (the six parameter
// values that a worker record carries) names one built instance. A key
// that names none throws what the worker dispatch throws, testing the
// level first, then VerifyHeuristics, then the rest.

#include <cstdint>

#include "board/chessboard.h"
#include "search/find_mate.h"
#include "search/node_key.h"

struct TSharedMoveList;

using TForcedMateNode = TNodeResult (*)(TChessboard* board, std::uint16_t limit);
using TForcedMateWorkerNode = TNodeResult (*)(TChessboard* board, TSharedMoveList* shared);

struct TForcedMateInstance {
  TNodeKey m_Key;
  TForcedMateNode m_pNode;
  TForcedMateWorkerNode m_pWorkerNode;
};

// The key of an instance.
template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, int UseTemporaryRegister,
          bool CapDepthAfterQueenMove, int m_shLookForQuickerMateDepth>
inline constexpr TNodeKey kForcedMateKey{TNodeFamily::ForcedMate,
                                         0,
                                         LogMoves,
                                         static_cast<std::uint8_t>(ForcedMateLevel),
                                         static_cast<std::uint8_t>(VerifyHeuristics),
                                         static_cast<std::uint8_t>(UseTemporaryRegister),
                                         static_cast<std::uint8_t>(CapDepthAfterQueenMove ? 1 : 0),
                                         static_cast<std::int16_t>(m_shLookForQuickerMateDepth)};

inline constexpr const char* FM_NO_LEVEL_TEXT =
    "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for bAllowExceptions";
inline constexpr const char* FM_NO_VERIFY_HEURISTICS_TEXT =
    "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for VerifyHeuristics";
inline constexpr const char* FM_NO_DEPTH_TEXT =
    "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for m_shLookForQuickerMateDepth";

// The instance of the key. Throws std::runtime_error with FM_NO_LEVEL_TEXT
// for a level outside 0 to 9 (or a key of another family),
// FM_NO_VERIFY_HEURISTICS_TEXT for a value other than 255, 0 and 1, and
// FM_NO_DEPTH_TEXT for any other key without an instance.
const TForcedMateInstance& ForcedMateInstanceOf(const TNodeKey& key);

// The number of instances built.
int ForcedMateInstanceCount();
