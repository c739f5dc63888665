/*
 * Makes White's first moves in turn on the child slot and Black's replies on the slot below, and
 * lets the mate-in-one hook judge each result. The first White move that no reply refutes ends the
 * walk and goes to the found-move slot. The verdict then passes a guard that decides whether the
 * register keeps it; the returned answer does not depend on that.
 */
#include "search/mate_in_two_full_width.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/register_comparability.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "predicates/side_move_lists.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"

namespace {

constexpr std::uint16_t MIN_ROOT_PLIES_TO_STORE = 10;
constexpr std::uint16_t MIN_PLIES_TO_STORE = 3;
constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;

bool IsStoreRequested(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return true;
  // The comparison relies on the order of TSolveState: states up to Pause still allow a store,
  // later ones do not.
  return control->StateFor(StateOf(board).m_Thread.m_shSlotId) <= TSolveState::Pause;
}

void StoreUnderGuard(TChessboard* board, std::uint16_t plies, bool mate) {
  // A problem that is not being solved has no register: it keeps nothing.
  if (ProblemOf(board) == nullptr || board->m_pSearchContext == nullptr) return;
  TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(ProblemOf(board));
  if (reg == nullptr) return;
  const TSearchStatePlain& state = StateOf(board);
  if (board->m_usRootPlies < MIN_ROOT_PLIES_TO_STORE || board->m_usPliesLeft < MIN_PLIES_TO_STORE) return;
  if (!IsStoreRequested(board) || LoadPauseWord(state) > 1 || state.m_Counters.m_ucRegisterStoresForbidden != 0) return;
  if (!IsRegisterComparable(board)) return;
  StoreInTemporaryRegister(*reg, board, plies, mate);
}

bool MatesInOne(TChessboard* board) { return ShortMateHooks(board).IsWhiteMateInOne(board); }

}  // namespace

bool IsWhiteMateInTwoFullWidth(TChessboard* board) {
  TMove firsts[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, firsts);
  bool doubtful = false;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove m = firsts[i];
    if (MakeWhiteMove(child, m) != MAKE_MOVE_MADE) continue;
    TMove replies[MAX_MOVES];
    const int replyCount = ListBlackRepliesOfSide(child, replies);
    bool hadReply = false, fails = false;
    for (int j = 0; j < replyCount && !fails; ++j) {
      TChessboard* reply = CopyIntoChildSlot(child);
      if (reply == nullptr) {
        fails = true;
        break;
      }
      TMove r = replies[j];
      const std::uint8_t made = MakeBlackMove(reply, r, false);
      if (made == MAKE_MOVE_REFUSED) continue;
      hadReply = true;
      // Doubt defeats this first move and stays set for the rest of the walk, so it also blocks
      // the "no mate" store at the end.
      if (made == MAKE_MOVE_DOUBTFUL) doubtful = true;
      fails = made != MAKE_MOVE_MADE || !MatesInOne(reply);
    }
    // With no legal reply, only a check makes this a mate; without one the move is skipped.
    if (fails || (!hadReply && child->m_cBlackKingChecker == CHECKER_NONE)) continue;
    StoreUnderGuard(board, MATE_IN_TWO_PLIES, true);
    // Built from the list entry, since the make-move works on the copy m and may alter it.
    StateOf(board).m_Line.m_FoundWhiteMove = MakeMove(firsts[i].m_ucFrom, firsts[i].m_ucTo, firsts[i].PromotionKind());
    return true;
  }
  if (!doubtful) StoreUnderGuard(board, MATE_IN_TWO_PLIES, false);
  return false;
}
