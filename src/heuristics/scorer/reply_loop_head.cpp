/*
 * Takes one Black reply from the move list to the point where the rules can grade it, or settles
 * it or the whole node earlier. The reply is made on the child slot, then tested for a repetition,
 * an unanswerable check, a register entry and the special heuristics, in that order, and the first
 * test that decides ends the call. Facts about the reply gather in call.m_Reply, those shared by
 * the replies of a pass in call.m_Pass. An ordering call skips the check, register and
 * special-heuristic decisions.
 */
#include "heuristics/scorer/reply_loop_head.h"

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/scorer/defence_reports.h"
#include "heuristics/scorer/figures_not_to_unblock.h"
#include "heuristics/scorer/line_repetition_cut.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/short_lookahead_searches.h"
#include "heuristics/scorer/surrounded_king_check.h"
#include "heuristics/scorer/surrounded_king_step.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/line_repetition.h"
#include "predicates/man_capture_tests.h"
#include "predicates/scorer_predicate_services.h"
#include "predicates/side_move_lists.h"
#include "register/register_caller_protocol.h"
#include "search/moves_log.h"
#include "search/short_mate_register.h"

namespace {

using namespace scorer_inputs;

constexpr int kRepetitionTestPlies = 14;
constexpr int kFarRepetition = 4;
constexpr int kCheckAnswerPlies = 16;
constexpr int kLongLinePlies = 28;
// Compared with less-than, so a queen at distance 1 or 2 counts as near.
constexpr int kNearQueenCheck = 3;
constexpr int kFewWhiteKingFlights = 3;
constexpr int kVeryFewWhiteKingFlights = 2;

void LogDecidingReply(const TScorerCall& call, const TChessboard* child) {
  if (call.m_bLogMoves) LogMove(child, &child->m_LastMove, true);
}

// A Black check after which White's answers do not hold: the node is lost
// for White. The defence analysis notes each test that fires and goes on
// as when it held (after the surviving-move test it leaves the rule).
bool CheckAnswersFail(TScorerCall& call, TChessboard* child) {
  // The child must have White in check, since the checker's square indexes the board below. The
  // tests run from cheap to costly, and the plies left and the king's flights limit how far they
  // go.
  TChessboard* node = call.m_pNode;
  if (!CanWhiteMeetCheck(child)) {
    if (!call.m_bDefence) return true;
    NoteDefenceFinding(call, child, call.m_Reply.m_Move);
  }
  if (call.PliesLeft() <= kCheckAnswerPlies) return false;
  const int checker = child->m_cWhiteKingChecker;
  const bool doubleCheck = checker == CHECKER_DOUBLE;
  const int whiteKing = child->WhiteKingSquare();
  // The double-check test comes first because CHECKER_DOUBLE is no square to look up.
  const bool nearQueen =
      !doubleCheck && child->m_ucSquares[checker] == BLACK_QUEEN && KingDistance(checker, whiteKing) < kNearQueenCheck;
  // Flights are counted on the node, before the reply. Double and near queen checks go on whatever
  // the count, so 0xFF merely fills the place and saves the counting.
  const std::uint8_t flights = doubleCheck || nearQueen ? 0xFF : CountWhiteKingFlightSquares(node);
  if (!doubleCheck && !nearQueen && flights > kFewWhiteKingFlights) return false;
  // A quiet reply whose lone checker can be taken is not pursued; a capturing reply is, as is a
  // double check.
  if (!doubleCheck && call.m_Reply.m_ucCapturedKind == 0 && IsManCapturableByWhite(child, checker)) return false;
  if (!HasWhiteMoveSurvivingAllReplies(child)) {
    if (call.m_bDefence) NoteDefenceFinding(call, child, call.m_Reply.m_Move);
    return true;
  }
  // The costliest test is kept for last: with 30 plies left and 2 flights it runs, with 28 plies
  // or 3 flights it does not.
  const bool fails = call.PliesLeft() > kLongLinePlies &&
                     CountWhiteKingFlightSquares(node) <= kVeryFewWhiteKingFlights &&
                     !HasWhiteMoveWithoutShortMate(child);
  if (fails && call.m_bDefence) NoteDefenceFinding(call, child, call.m_Reply.m_Move);
  return fails;
}

bool MayProbeRegister(const TScorerCall& call, const TChessboard* child) {
  // Under 3 plies left, the probe still goes ahead when both the quicker-mate nesting and its ply
  // limit are set.
  if (call.m_Call.m_bReduced || !short_mate_register::MayLookUp(child)) return false;
  return child->m_usPliesLeft >= 3 ||
         (QuickerMateNesting(*call.m_pState) != 0 && QuickerMatePlyLimit(*call.m_pState) != 0);
}

// The boards a reply may repeat, listed at the first reply that asks; with
// none no reply of the node repeats.
bool HasRepetitionCandidates(TScorerCall& call) {
  // The list depends on the node and not on the reply, so one filling serves the replies that
  // follow.
  TScorerCallFacts& facts = call.m_Call;
  if (!facts.m_bRepetitionCandidatesListed) {
    ListRepetitionCandidates(call.m_pNode, facts.m_RepetitionCandidates);
    facts.m_bRepetitionCandidatesListed = true;
  }
  return facts.m_RepetitionCandidates.m_iCount != 0;
}

}  // namespace

TReplyMade MakeReplyOnChild(TChessboard* node, TMove* moves, int index, bool ordersOnly, TChessboard*& child) {
  child = CopyIntoChildSlot(node);
  if (child == nullptr) {
    moves[index].m_ucExtra = PRUNED_REPLY;
    return TReplyMade::Refused;
  }
  // Make-move gets a copy, so the list entry keeps the move as generated and only its byte 3 is
  // written here.
  TMove made = moves[index];
  const std::uint8_t r = MakeBlackMove(child, made, false);
  if (r == MAKE_MOVE_REFUSED) {
    moves[index].m_ucExtra = PRUNED_REPLY;
    return TReplyMade::Refused;
  }
  // An ordering call treats a doubtful reply as made, because it may not decide the node.
  if (r == MAKE_MOVE_DOUBTFUL && !ordersOnly) {
    moves[0] = moves[index];
    return TReplyMade::Decides;
  }
  return TReplyMade::Made;
}

THeadOutcome RunReplyLoopHead(TScorerCall& call, TMove* moves, int index) {
  TChessboard* node = call.m_pNode;
  TReplyFacts& reply = call.m_Reply;

  // Step 1 and 2: make the reply on the child.
  const TReplyMade made = StartReply(node, moves, index, call.m_bOrdersOnly, reply);
  if (made == TReplyMade::Refused) return THeadOutcome::Next;
  if (made == TReplyMade::Decides) {
    call.m_Decision = ScorerDecision(TScorerVerdict::DecidedByReply);
    call.m_bDecided = true;
    return THeadOutcome::Decided;
  }
  TChessboard* const child = reply.m_pChild;
  reply.m_ucSearchMode = node->m_ucSearchMode;

  // Step 3: a repetition of the line.
  TSearchStatePlain& st = *call.m_pState;
  // From 14 plies up the test always runs. With 10 plies left it runs in search mode 0 or 1
  // outside safe mode, and is skipped otherwise.
  const bool repetitionTested =
      !(call.PliesLeft() < kRepetitionTestPlies && (reply.m_ucSearchMode >= 2 || SafeMode(node)));
  if (repetitionTested && HasRepetitionCandidates(call)) {
    const bool cutAtOnce = reply.m_ucSearchMode < 2 && !SafeMode(node);
    const TLineRepetition repetition = FindLineRepetition(node, child, cutAtOnce, &call.m_Call.m_RepetitionCandidates);
    if (repetition.m_bFound) {
      // The refutation is reported before the repetition is applied, as both outcomes below leave
      // the function.
      if (call.m_bDefence && repetition.m_iDistance <= kFarRepetition && ReportsRefutations(node))
        ReportRefutation(node, reply.m_Move);
      // A repeating reply is a strong defence: ordering alone tries it first.
      if (ApplyFoundRepetition(repetition, call.m_bOrdersOnly, cutAtOnce, moves[index],
                               RepetitionLevel(st, call.PliesLeft()), call.m_Pass.m_bRepetitionSeen,
                               call.m_Pass.m_usLowestRepeatedLevel)) {
        call.Decide(TScorerVerdict::Repetition);
        return THeadOutcome::Decided;
      }
      return THeadOutcome::Next;
    }
  }

  // Step 4: a check White cannot answer decides the node (the defence
  // analysis only notes it).
  if (call.m_bDefence && child->m_cWhiteKingChecker >= 0 && !call.m_Call.m_bReduced) {
    // The result is dropped on purpose: the findings are noted inside, and scoring continues. The
    // branch below repeats the same conditions on the child, so the tests never run twice for one
    // reply.
    CheckAnswersFail(call, child);
  } else if (!call.m_bOrdersOnly && child->m_cWhiteKingChecker >= 0 && !call.m_Call.m_bReduced &&
             CheckAnswersFail(call, child)) {
    LogDecidingReply(call, child);
    call.Decide(TScorerVerdict::NoMate);
    return THeadOutcome::Decided;
  }

  // Step 5: the temporary register, and the Black king's flights after the reply.
  if (!call.m_Call.m_bShallow) {
    if (!call.m_bOrdersOnly && MayProbeRegister(call, child)) {
      // Only these two verdicts decide; any other value lets the reply go on to be graded.
      const std::uint8_t v = short_mate_register::LookupWithHeuristics(child, child->m_usPliesLeft);
      if (v == REGISTER_NO_MATE || v == REGISTER_DOUBTFUL) {
        if (call.m_bDefence) PreferRegisterRefutation(node, reply.m_Move);
        call.Decide(v == REGISTER_NO_MATE ? TScorerVerdict::NoMate : TScorerVerdict::Doubtful);
        return THeadOutcome::Decided;
      }
    }
    // Counted for the rules on the child; a shallow call leaves the field as StartReply reset it.
    reply.m_ucChildBlackKingFlights = CountBlackKingFlightsKingLifted(child);
  }

  // Step 6: the per-reply special-heuristic check.
  if (!call.m_bOrdersOnly) {
    if (!call.m_bForcedMate && reply.m_ucSearchMode <= 1) {
      const std::int8_t c =
          call.m_bLogMoves ? CheckBlackReplyLogged(child, reply.m_Move) : CheckBlackReply(child, reply.m_Move);
      // A positive result is the negated verdict, so 3 becomes the verdict of value -3. The
      // repetition level is passed up first, in the defence analysis too, although that goes on
      // scoring.
      if (c > 0) {
        if (c == 3) PassRepetitionLevelUp(st, call.PliesLeft());
        if (call.m_bDefence) {
          NoteDefenceFinding(call, child, reply.m_Move);
        } else {
          LogDecidingReply(call, child);
          call.Decide(static_cast<TScorerVerdict>(-c));
          return THeadOutcome::Decided;
        }
      }
      // A negative result decides nothing but gives both score parts a start of -2, from which the
      // rules continue.
      if (c < 0) reply.m_shPrimary = reply.m_shSecondary = -2;
    }
    // The saved word and key are handed over because the node's own may be replaced while a
    // forced-mate call runs.
    if (call.m_bForcedMate && SurroundedKingCheckFails(node, child, reply.m_Move, call.m_uiSavedShWord,
                                                       call.m_iSavedHeuristicsKey, call.m_bLogMoves)) {
      call.Decide(TScorerVerdict::Doubtful);
      return THeadOutcome::Decided;
    }
  }

  // Step 7: after a repetition in this pass no reply is graded.
  if (call.m_Pass.m_bRepetitionSeen) return THeadOutcome::Next;
  // Once a repetition is seen, EndPass decides the node without sorting, so grades would go
  // unused; only replies before that reach this return.
  return THeadOutcome::Score;
}
