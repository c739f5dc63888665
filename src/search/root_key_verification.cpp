#include "search/root_key_verification.h"

#include "board/make_white_move.h"
#include "board/search_context.h"
#include "search/node_control.h"

bool MayRestOnDroppedReplies(const TChessboard* board, bool oneColourTrial) {
  return board->m_uiSpecialHeuristics != 0 || oneColourTrial;
}

template <bool LogMoves>
TKeyCheck VerifyRootKey(const TChessboard& real, TMove move) {
  TChessboard exact = real;
  exact.m_uiSpecialHeuristics = 0;
  exact.m_iHeuristicsKey = 0;
  exact.m_ucSearchMode = 2;
  TChessboard* child = ChildSlotOf(&exact);
  *child = exact;
  child->m_pParent = &exact;
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return TKeyCheck::Refuted;
  const TNodeResult result = FindMateBlackToMove<0, LogMoves>(child);
  if (IsSearchInterrupted(&real)) return TKeyCheck::Interrupted;
  if (result == TNodeResult::Mate) return TKeyCheck::Confirmed;
  return result == TNodeResult::NoMate ? TKeyCheck::Refuted : TKeyCheck::Open;
}

template TKeyCheck VerifyRootKey<false>(const TChessboard&, TMove);
template TKeyCheck VerifyRootKey<true>(const TChessboard&, TMove);

TNodeResult CheckAsNodeResult(TKeyCheck check) {
  switch (check) {
    case TKeyCheck::Confirmed:
      return TNodeResult::Mate;
    case TKeyCheck::Refuted:
      return TNodeResult::NoMate;
    case TKeyCheck::Open:
    case TKeyCheck::Interrupted:
      break;
  }
  return TNodeResult::Doubtful;
}

int KeepVerifiedKeys(const TChessboard* board, TMove* moves, int count) {
  if (!MayRestOnDroppedReplies(board, false)) return count;
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (VerifyRootKey<false>(*board, moves[i]) == TKeyCheck::Confirmed) moves[kept++] = moves[i];
  return kept;
}
