#include "heuristics/reply_checks/per_reply_checks.h"

// TODO(per-reply special-heuristic checks)
std::uint8_t IsMateDoubtfulAfterBlackMove(TChessboard* /*board*/, TMove* /*reply*/) { return 0; }

// TODO(per-reply special-heuristic checks)
std::uint8_t IsMateDoubtfulAfterBlackMoveLogged(TChessboard* /*board*/, TMove* /*reply*/) { return 0; }
