#include "candidates/candidate_hooks.h"

#include "predicates/blocked_positions.h"
#include "predicates/check_sequences.h"

namespace {

bool FindCheckForcingBlackReturnHook(TChessboard* board, TMove* out) {
  return FindCheckForcingBlackReturn(board, out) != 0;
}
bool EvaluateBlockedPositionHook(TChessboard* board, int variant) {
  return EvaluateBlockedPosition(board, variant != 0);
}
bool AreBlackPiecesBlockedWithoutWhiteQueenHook(TChessboard* board, int variant) {
  return AreBlackPiecesBlockedWithoutWhiteQueen(board, variant != 0);
}

// The material search lives in the search layer, which installs it over
// this answer of nothing won.
bool NoRealGain(TChessboard*, std::uint8_t, std::int16_t, std::int16_t, std::int8_t) { return false; }
// No reply test is defined for the rook's move, so no rook is taken to stop
// a pawn: AnalyseBlackPawnBreakthrough, the one caller, judges the pawn by
// its other stoppers alone. No search node asks that analysis, so this
// answer can neither hide a mate nor invent one.
bool NoRookStop(TChessboard*, int, int, std::int8_t) { return false; }

}  // namespace

void FillCandidateHooks(TSearchHookTables& tables) {
  tables.m_BlockedPositions = {
      .EvaluateBlockedPosition = EvaluateBlockedPositionHook,
      .AreBlackPiecesBlockedWithoutWhiteQueen = AreBlackPiecesBlockedWithoutWhiteQueenHook,
  };
  tables.m_CandidateGeneration = {
      .FindCheckForcingBlackReturn = FindCheckForcingBlackReturnHook,
      .CanWhiteWinMaterialWithRealGain = NoRealGain,
      .DoesWhiteRookMoveStopPawn = NoRookStop,
  };
}
