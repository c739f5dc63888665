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

// The node of the key; null for a key without an instance (the worker then
// answers 0 without searching).
TWorkerNode WorkerNodeOf(const TNodeKey& key);

// The generic node entry a worker runs: FindMate<NodeKind, LogMoves, true>
// with the temporary-register probe at entry allowed, on the shared list.
template <int NodeKind, bool LogMoves>
TNodeResult FindMateOnSharedList(TChessboard* board, TSharedMoveList* shared);
