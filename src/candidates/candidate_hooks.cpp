#include "candidates/candidate_hooks.h"

#include "predicates/blocked_positions.h"
#include "predicates/check_sequences.h"

namespace {

bool FindCheckForcingBlackReturnHook(TChessboard* board, TMove* out) {
  return FindCheckForcingBlackReturn(board, out) != 0;
}
bool EvaluateBlockedPositionHook(TChessboard* board, int variant) {
  if (variant == BLOCKADE_PERMANENT_ANY_PLIES) return EvaluateBlockedPositionPermanent(board);
  return EvaluateBlockedPosition(board, variant != BLOCKADE_KEY_SQUARES);
}
bool AreBlackPiecesBlockedWithoutWhiteQueenHook(TChessboard* board, int variant) {
  return AreBlackPiecesBlockedWithoutWhiteQueen(board, variant != 0);
}

// The material search and the rook's reply test live in the search layer,
// which installs them over these answers of nothing won and no rook taken
// to stop a pawn.
bool NoRealGain(TChessboard*, std::uint8_t, std::int16_t, std::int16_t, std::int8_t) { return false; }
bool NoRookStop(TChessboard*, int, int, std::int8_t) { return false; }

}  // namespace

void FillCandidateHooks(TSearchHookTables& tables) {
  tables.m_BlockedPositions = {
      .EvaluateBlockedPosition = EvaluateBlockedPositionHook,
      .AreBlackPiecesBlockedWithoutWhiteQueen = AreBlackPiecesBlockedWithoutWhiteQueenHook,
  };
  tables.m_CandidateGeneration = {
      .FindCheckForcingBlackReturn = FindCheckForcingBlackReturnHook,
      .CanWhiteWinMaterialWithCapture = NoRealGain,
      .DoesWhiteRookMoveStopPawn = NoRookStop,
  };
}
