#include "heuristics/reply_checks/probe_global_register_after_black_moves.h"

// TODO(Black-reply scorer)
std::uint8_t ProbeGlobalRegisterAfterBlackMoves(TChessboard* /*board*/, std::uint16_t /*plyLimit*/) { return 255; }
