#include "search/reply_scorer_services.h"

// TODO(Black-reply scorer)
int FilterAndOrderBlackMovesReducedForcedMate(TChessboard* /*board*/, int count, TMove* /*replies*/) { return count; }

// TODO(Black-reply scorer)
int FilterAndOrderBlackMovesReducedPlain(TChessboard* /*board*/, int count, TMove* /*replies*/) { return count; }

// TODO(Black-reply scorer)
int FilterAndOrderBlackMoves(TChessboard* /*board*/, int count, TMove* /*replies*/) { return count; }

// TODO(Black-reply scorer)
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* /*board*/, int /*budget*/, int /*trackedSquare*/,
                                          int /*goalSquare*/) {
  return false;
}
