#include "board/candidate_generation_services.h"

// TODO(White candidate generation)
bool FindChecksForcingMate(TChessboard* /*board*/, TMove* /*out*/) { return false; }
