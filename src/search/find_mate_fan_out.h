#pragma once
// The fan-out of the generic node: a node within the first multithreading
// levels hands its whole candidate list to FindMateMultithreadingLevel,
// whose workers share the list and search sibling moves in parallel.
//
// The level exists once per calling node family (kind and moves log); the
// instances differ only in the node kind and log switch that they write
// into their workers' records, and so in the node the workers run: always
// the probing node of the caller's kind and log setting, so a node without
// register probes leaves them out only at its own entry, never in the
// workers.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "search/find_mate_multithreading_level.h"

// What an instance writes into its workers' records.
template <int NodeKind, bool LogMoves>
struct TFanOutRecordValues {
  static constexpr std::int32_t kNodeKind = NodeKind;
  static constexpr bool kLogMoves = LogMoves;
};

// The node a worker runs for its record's kind and log switch; null for a
// kind outside 0 to 2 (the worker then answers 0 without searching).
using TFindMateWorkerNode = std::uint8_t (*)(TChessboard* board, bool probeTemporaryRegister);
TFindMateWorkerNode FindMateWorkerNode(std::int32_t nodeKind, bool logMoves);
