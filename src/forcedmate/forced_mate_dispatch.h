#pragma once
// The run-time selector of the forced-mate node: a key (the six parameter
// values that a worker record carries) names one built instance. A key
// that names none throws what the worker dispatch throws, testing the
// level first, then VerifyHeuristics, then the rest.

#include <cstdint>

#include "board/chessboard.h"
#include "forcedmate/forced_mate_key.h"
#include "search/find_mate.h"
#include "search/node_key.h"
#include "search/worker_nodes.h"

struct TSharedMoveList;

using TForcedMateNode = TNodeResult (*)(TChessboard* board, std::uint16_t limit);
using TForcedMateWorkerNode = TNodeResult (*)(TChessboard* board, TSharedMoveList* shared);

struct TForcedMateInstance {
  TNodeKey m_Key;
  TForcedMateNode m_pNode;
  TForcedMateWorkerNode m_pWorkerNode;
};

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

// The multithreading level's workers of forced-mate keys run the instance
// of their record's key (ForcedMateInstanceOf, with its errors). The
// program installs it with the layer's hooks (InstallForcedMateLayerHooks)
// before any solve.
const TForcedMateWorkerNodes& ForcedMateWorkerNodes();
