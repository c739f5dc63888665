#include "heuristics/scorer/black_reply_scorer.h"

// TODO(reduced scorers)
template <bool ForcedMateMode, bool LogMoves>
int FilterAndOrderBlackMovesReduced(TChessboard* /*board*/, int count, TMove* /*replies*/) {
  return count;
}

// TODO(reduced scorers)
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* /*board*/, int /*budget*/, int /*trackedSquare*/,
                                          int /*goalSquare*/) {
  return false;
}

// TODO(reduced scorers)
bool WhiteMatesIfBlackHadPassed(TChessboard* /*child*/, TChessboard* /*beforePromotion*/) { return false; }

// The instances the entry holds.
template int FilterAndOrderBlackMovesReduced<false, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<false, true>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<true, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<true, true>(TChessboard*, int, TMove*);
