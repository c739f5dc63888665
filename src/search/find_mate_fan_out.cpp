#include "search/find_mate_fan_out.h"

#include "search/find_mate.h"

template <int NodeKind, bool LogMoves>
std::uint8_t FindMateMultithreadingLevel(TChessboard*, std::uint8_t, TMove*, bool) {
  // TODO(solving threads): the level's workers and their threads (records
  // filled with TFanOutRecordValues<NodeKind, LogMoves>); until they exist
  // no list is handed off and the node searches on itself.
  return LEVEL_NOT_PARALLEL;
}

// The level's own instance and the five beside it.
template std::uint8_t FindMateMultithreadingLevel<0, false>(TChessboard*, std::uint8_t, TMove*, bool);
template std::uint8_t FindMateMultithreadingLevel<0, true>(TChessboard*, std::uint8_t, TMove*, bool);
template std::uint8_t FindMateMultithreadingLevel<1, false>(TChessboard*, std::uint8_t, TMove*, bool);
template std::uint8_t FindMateMultithreadingLevel<1, true>(TChessboard*, std::uint8_t, TMove*, bool);
template std::uint8_t FindMateMultithreadingLevel<2, false>(TChessboard*, std::uint8_t, TMove*, bool);
template std::uint8_t FindMateMultithreadingLevel<2, true>(TChessboard*, std::uint8_t, TMove*, bool);

TFindMateWorkerNode FindMateWorkerNode(std::int32_t nodeKind, bool logMoves) {
  switch (nodeKind) {
    case 0:
      return logMoves ? &FindMate<0, true, true> : &FindMate<0, false, true>;
    case 1:
      return logMoves ? &FindMate<1, true, true> : &FindMate<1, false, true>;
    case 2:
      return logMoves ? &FindMate<2, true, true> : &FindMate<2, false, true>;
    default:
      return nullptr;
  }
}
