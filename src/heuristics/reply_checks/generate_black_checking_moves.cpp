#include "heuristics/reply_checks/generate_black_checking_moves.h"

// TODO(Black-reply scorer)
std::uint8_t GenerateBlackCheckingMoves(TChessboard* /*board*/, TMove* /*out*/) { return 0; }
