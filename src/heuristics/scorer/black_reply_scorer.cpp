#include "heuristics/scorer/black_reply_scorer.h"

// TODO(reduced scorers)
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* /*board*/, int /*budget*/, int /*trackedSquare*/,
                                          int /*goalSquare*/) {
  return false;
}
