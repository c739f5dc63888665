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

}  // namespace

void InstallCandidateHooks(TSearchHooks& hooks) {
  hooks.FindCheckForcingBlackReturn = FindCheckForcingBlackReturnHook;
  hooks.EvaluateBlockedPosition = EvaluateBlockedPositionHook;
  hooks.AreBlackPiecesBlockedWithoutWhiteQueen = AreBlackPiecesBlockedWithoutWhiteQueenHook;
}
