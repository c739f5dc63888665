#include "heuristics/scorer/black_reply_scorer.h"

// TODO(Black-reply scorer)
template <bool ForcedMateMode, bool LogMoves, bool DefenceAnalysis>
int FilterAndOrderBlackMoves(TChessboard* /*board*/, int count, TMove* /*replies*/) {
  return count;
}

// TODO(Black-reply scorer)
template <bool ForcedMateMode, bool LogMoves>
int FilterAndOrderBlackMovesReduced(TChessboard* /*board*/, int count, TMove* /*replies*/) {
  return count;
}

// TODO(Black-reply scorer)
bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* /*board*/, int /*budget*/, int /*trackedSquare*/,
                                          int /*goalSquare*/) {
  return false;
}

// TODO(Black-reply scorer)
bool WhiteMatesIfBlackHadPassed(TChessboard* /*child*/, TChessboard* /*beforePromotion*/) { return false; }

// The instances the entry holds.
template int FilterAndOrderBlackMoves<false, false, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMoves<false, true, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMoves<true, false, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMoves<true, true, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMoves<false, false, true>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMoves<false, true, true>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<false, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<false, true>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<true, false>(TChessboard*, int, TMove*);
template int FilterAndOrderBlackMovesReduced<true, true>(TChessboard*, int, TMove*);
