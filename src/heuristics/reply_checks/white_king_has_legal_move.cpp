#include "heuristics/reply_checks/white_king_has_legal_move.h"

// TODO(Black-reply scorer)
bool WhiteKingHasLegalMove(TChessboard* /*board*/) { return true; }
