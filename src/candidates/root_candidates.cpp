/*
 * Adds the root's extra candidates to the caller's list. Unlisted White moves are played on a
 * child slot and kept when they leave one defence against quick mates and also threaten mate in
 * four, or when the zugzwang rule passes them. The driver's own move takes a separate path with
 * its own legality and threat tests.
 */
#include "candidates/root_candidates.h"

#include "board/evasions.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "candidates/candidate_generation.h"
#include "candidates/candidate_list.h"
#include "candidates/zugzwang_rule.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/mate_by_checks.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_by_test.h"

namespace {

constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;
constexpr std::uint16_t MATE_IN_THREE_PLIES = 5;
constexpr int KING_WALK_FAR = 2;
constexpr int KING_WALK_TARGET = 2;

// White mates quickly after the Black reply (the reply board, White to move).
bool ReplyLoses(TChessboard* reply) {
  const TShortMateHooks& hooks = ShortMateHooks(reply);
  if (hooks.IsWhiteMateInOne(reply)) return true;
  const std::uint16_t p = reply->m_usPliesLeft;
  if (p > 1) {
    // The mate test follows the plies left: 2 or 3 take mate in two, 4 or 5 mate in three, and
    // with 1 or none both are skipped.
    if (p <= MATE_IN_TWO_PLIES) {
      if (hooks.IsWhiteMateInTwo(reply)) return true;
    } else if (p <= MATE_IN_THREE_PLIES) {
      if (hooks.IsWhiteMateInThreeByCheckOnSecondMove(reply)) return true;
    } else {
      // With 9 plies left, the position is copied and the copy set to 5; the reply's own count
      // stays 9 for the test by checks below.
      TChessboard* capped = ChildSlotOf(reply);
      *capped = *reply;
      capped->m_usPliesLeft = MATE_IN_THREE_PLIES;
      if (hooks.IsWhiteMateInThreeByCheckOnSecondMove(capped)) return true;
    }
  }
  return IsMateByChecksWithSingleDefences(reply);  // within 7 plies
}

bool IsLegalWhiteMove(TChessboard* board, const TMove& move) {
  TMove moves[MAX_MOVES];
  std::uint8_t n = ListWhiteMovesOfSide(board, moves);
  n = DropIllegalWhiteMoves(board, moves, n);
  return HoldsMove(moves, n, move);
}

}  // namespace

bool LeavesSingleBlackDefence(TChessboard* board, TMove* out) {
  return FindSingleBlackDefenceBy(board, out, ReplyLoses) == DEFENCE_SINGLE;
}

std::uint8_t AppendRootThreatMoves(TChessboard* board, std::uint8_t count, TMove* list) {
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  const std::uint8_t onEntry = count;
  for (int i = 0; i < n; ++i) {
    if (HoldsMove(list, onEntry, moves[i])) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove m = moves[i];
    if (MakeWhiteMove(child, m) != MAKE_MOVE_MADE) continue;
    TMove scratch{};
    // The defence found is not needed, so scratch is dropped. The zugzwang rule runs only when the
    // first pair of tests fails.
    const bool keep = (LeavesSingleBlackDefence(child, &scratch) && ThreatensMateInFour(child)) ||
                      PassesZugzwangRule(board, child, moves[i]);
    if (keep) AppendCandidate(list, count, moves[i]);
  }
  return count;
}

std::uint8_t AppendRootMove(TChessboard* board, std::uint8_t count, TMove* list, const TMove& rootMove) {
  if (count >= CANDIDATE_CAPACITY || HoldsMove(list, count, rootMove)) return count;
  // Make-move takes pseudo-legal moves only: a move from elsewhere is first
  // looked up among White's legal moves.
  if (!IsMovePseudoLegal(board, rootMove) || !IsLegalWhiteMove(board, rootMove)) return count;
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr) return count;
  TMove m = rootMove;
  if (MakeWhiteMove(child, m) != MAKE_MOVE_MADE) return count;
  const int king = board->BlackKingSquare();
  // With the Black king on e8, Ke5-e6 goes from distance 3 to 2 and must threaten mate in four;
  // Ke4-e5 goes from 4 to 3 and must threaten mate in one.
  const bool kingWalk = board->m_ucSquares[rootMove.m_ucFrom] == WHITE_KING &&
                        KingDistance(rootMove.m_ucFrom, king) > KING_WALK_FAR &&
                        KingDistance(rootMove.m_ucTo, king) == KING_WALK_TARGET;
  // Stored directly because AppendCandidate would clear the fourth byte; the room for it was
  // tested at the top.
  if (kingWalk ? ThreatensMateInFour(child) : ThreatensMateInOne(child)) list[count++] = rootMove;
  return count;
}
