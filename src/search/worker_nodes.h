#pragma once
// The node a multithreading level's worker runs for its record's key. The
// worker's node takes the level's shared list as its argument and searches
// only the moves it takes from it; with a null list it searches its own.
//
// A generic key names the probing node of its kind and log switch, so a
// node without register probes leaves them out only at its own entry, never
// in its workers.

#include <cstdint>

#include "board/chessboard.h"
#include "search/find_mate.h"
#include "search/node_key.h"

struct TSharedMoveList;

using TWorkerNode = TNodeResult (*)(TChessboard* board, TSharedMoveList* shared);

// The node of the key; null for a generic key without an instance (the
// worker then answers 0 without searching). A forced-mate key is resolved
// by the installed forced-mate table, which throws the dispatch's error for
// a key without an instance (the level then fails with it).
TWorkerNode WorkerNodeOf(const TNodeKey& key);

// The forced-mate layer's worker nodes: that layer sits above this one, so
// it installs its selector before any solve starts (null uninstalls it).
// Uninstalled, a forced-mate key fails its worker with an error.
struct TForcedMateWorkerNodes {
  TWorkerNode (*WorkerNodeOf)(const TNodeKey& key);
};
void InstallForcedMateWorkerNodes(const TForcedMateWorkerNodes* nodes);

// The generic node entry a worker runs: FindMate<NodeKind, LogMoves, true>
// with the temporary-register probe at entry allowed, on the shared list.
template <int NodeKind, bool LogMoves>
TNodeResult FindMateOnSharedList(TChessboard* board, TSharedMoveList* shared);
