/*
 * Repeats the search behind a claimed mate on a copy of the board, so the caller's board keeps its
 * own heuristics. Both verifiers take their plan from the original board, publish its White word
 * in the root state while the Black-to-move search runs, and turn the node result into a verdict.
 * The list filter applies the one-move verifier to each candidate in turn.
 */
#include "search/root_key_verification.h"

#include "board/heuristics_entry_calls.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "search/node_control.h"
#include "search/relaxation.h"

namespace {

// While it lives, the thread verifies a candidate key (nested verifications
// keep the innermost plan).
class TKeyVerificationScope {
 public:
  TKeyVerificationScope(const TChessboard* board, std::uint32_t whiteWord)
      : m_Root(StateOf(board).m_Root), m_uSavedWord(m_Root.m_uVerificationWhiteWord) {
    // The count goes up and down in pairs, while the outer word is kept in this object, so nested
    // scopes must end in reverse order.
    ++m_Root.m_ucKeyVerificationNesting;
    m_Root.m_uVerificationWhiteWord = whiteWord;
  }
  ~TKeyVerificationScope() {
    m_Root.m_uVerificationWhiteWord = m_uSavedWord;
    --m_Root.m_ucKeyVerificationNesting;
  }
  // A copy would lower the nesting count a second time.
  TKeyVerificationScope(const TKeyVerificationScope&) = delete;
  TKeyVerificationScope& operator=(const TKeyVerificationScope&) = delete;

 private:
  TRootState& m_Root;
  std::uint32_t m_uSavedWord;
};

}  // namespace

bool MayRestOnDroppedReplies(const TChessboard* board, bool oneColourTrial) {
  return board->m_uiSpecialHeuristics != 0 || oneColourTrial;
}

template <bool LogMoves>
TKeyCheck VerifyRootKey(const TChessboard& real, TMove move) {
  // Planned from real, because the copy loses its heuristics word below.
  const TVerificationPlan plan = HeuristicsEntryOf(&real).PlanKeyVerification(&real);
  TChessboard exact = real;
  // Chess itself: no play mode that lifts a man or lets Black pass.
  ClearHeuristicsForExactSearch(&exact);
  exact.m_ucSearchMode = 2;
  TChessboard* child = ChildSlotOf(&exact);
  *child = exact;
  // Must follow the board copy, which overwrites the parent link.
  child->m_pParent = &exact;
  TMove made = move;
  if (MakeWhiteMove(child, made) == MAKE_MOVE_REFUSED) return TKeyCheck::Refuted;
  const TKeyVerificationScope verifying(&exact, plan.m_uWhiteWord);
  const TNodeResult result = FindMateBlackToMove<0, LogMoves>(child);
  // Tested before the result, so even a mate from an interrupted search is discarded.
  if (IsSearchInterrupted(&real)) return TKeyCheck::Interrupted;
  if (result == TNodeResult::Mate) return TKeyCheck::Confirmed;
  // A no-mate answer is certain only where no White move was dropped on its
  // way: the nodes count the filter's drops as moves left out (doubtful).
  return result == TNodeResult::NoMate ? TKeyCheck::Refuted : TKeyCheck::Open;
}

TKeyCheck VerifyAgainstEveryReply(const TChessboard& board) {
  const TVerificationPlan plan = HeuristicsEntryOf(&board).PlanKeyVerification(&board);
  TChessboard exact = board;
  exact.m_uiSpecialHeuristics = 0;
  exact.m_iHeuristicsKey = 0;
  exact.m_ucSearchMode = 2;
  const TKeyVerificationScope verifying(&exact, plan.m_uWhiteWord);
  // Black is already to move, so the copy itself is searched without a child board.
  const TNodeResult result = FindMateBlackToMove<0, false>(&exact);
  if (IsSearchInterrupted(&board)) return TKeyCheck::Interrupted;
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
    // Both read as doubtful here; a caller that must stop on an interruption has to test for it
    // first, as ConfirmedKey does.
    case TKeyCheck::Interrupted:
      break;
  }
  return TNodeResult::Doubtful;
}

int KeepVerifiedKeys(const TChessboard* board, TMove* moves, int count) {
  if (!MayRestOnDroppedReplies(board, false)) return count;
  int kept = 0;
  // Compacts in place, since kept never passes i: if only the second of three moves fails, the
  // third lands at index 1 and 2 is returned. Open and interrupted moves are dropped too, so a
  // missing move is not necessarily refuted.
  for (int i = 0; i < count; ++i)
    if (VerifyRootKey<false>(*board, moves[i]) == TKeyCheck::Confirmed) moves[kept++] = moves[i];
  return kept;
}
