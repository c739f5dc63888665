#include "search/generic_node_services.h"

// TODO(generic search node)
std::uint8_t FindMate(TChessboard* /*board*/, bool /*entryProbes*/) { return NODE_DOUBTFUL; }

// TODO(generic search node)
bool LookForQuickerMateWithDepthSetting(TChessboard* /*board*/) { return false; }

// TODO(generic search node)
bool ProbeQueenLineThroughBlackRook(TChessboard* /*board*/, TMove* /*outMove*/) { return false; }
