#include "search/small_mate_searches.h"

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/heuristics_entry_calls.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/square_attacks.h"
#include "predicates/attack_after_move.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/capture_safety.h"
#include "predicates/check_geometry.h"
#include "predicates/move_weighing.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defence_lines.h"
#include "search/mate_in_one.h"
#include "search/quicker_mate_probes.h"
#include "search/short_mate_register.h"

namespace {

using board_geometry::AreAligned;
using board_geometry::FirstManOnRay;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr int kPromotionBonus = 6;
constexpr int kHangingPenalty = 4;
constexpr int kSmallestChildBudget = 3;
constexpr int kWeighingBudget = 7;
constexpr int kScorerBudget = 5;
constexpr int kDoubtCheckBudget = 7;

// -------- FindMateThroughSingleDefences --------

// Both squares on one line through the king, on the same side or through
// it: the man stays on its line to the king.
bool StaysOnLine(int from, int to, int king) {
  if (!AreAligned(to, king)) return false;
  const int df = Sign(FileOf(from) - FileOf(king)), dr = Sign(RankOf(from) - RankOf(king));
  const int tf = Sign(FileOf(to) - FileOf(king)), tr = Sign(RankOf(to) - RankOf(king));
  return (df == tf && dr == tr) || (df == -tf && dr == -tr);
}

// The White slider the move uncovers against the Black king, or -1.
int DiscoveredCheckingSquare(TChessboard* board, TMove move) {
  const TFigureCode* sq = board->m_ucSquares;
  const int from = move.m_ucFrom, to = move.m_ucTo, king = board->BlackKingSquare();
  if (sq[from] == WHITE_PAWN && FileOf(from) != FileOf(to) && sq[to] == EMPTY) {
    const std::uint8_t found = FindEnPassantDiscoveredCheck(board, move);
    return found < 64 ? found : -1;
  }
  if (!AreAligned(from, king) || !IsWalkClear(board, from, king) || StaysOnLine(from, to, king)) return -1;
  const int fileStep = Sign(FileOf(from) - FileOf(king)), rankStep = Sign(RankOf(from) - RankOf(king));
  const int behind = FirstManOnRay(board, FileOf(from), RankOf(from), fileStep, rankStep);
  if (behind < 0) return -1;
  const TFigureCode code = sq[behind];
  const bool orthogonal = fileStep == 0 || rankStep == 0;
  if (code == WHITE_QUEEN || code == (orthogonal ? WHITE_ROOK : WHITE_BISHOP)) return behind;
  return -1;
}

// Black cannot win back the man at once: neither take it with a man other
// than the king nor with the king on an unguarded square next to it.
bool IsTargetSafe(TChessboard* board, TMove move) {
  TFigureCode* sq = board->m_ucSquares;
  const int from = move.m_ucFrom, to = move.m_ucTo, king = board->BlackKingSquare();
  // The men are lifted on the squares only, so that counts and lists keep
  // their order.
  const TFigureCode mover = sq[from];
  sq[from] = EMPTY;
  std::uint8_t square;
  bool safe = !FindUnpinnedBlackAttacker(board, FileOf(to), RankOf(to), &square);
  if (safe && KingDistance(to, king) == 1) {
    const TFigureCode kingCode = sq[king];
    sq[king] = EMPTY;
    safe = FindWhiteDefenderOfSquare(board, FileOf(to), RankOf(to), &square);
    sq[king] = kingCode;
  }
  sq[from] = mover;
  return safe;
}

bool IsSafeMove(TChessboard* board, TMove move) {
  const int checking = DiscoveredCheckingSquare(board, move);
  if (checking >= 0) return !IsSquareAttackedByBlackAfterMove(board, FileOf(checking), RankOf(checking), move);
  return IsTargetSafe(board, move);
}

// -------- FindMateLightReduced --------

// The man on t (just moved there by White) cannot be taken at once.
bool CannotBeTakenAtOnce(TChessboard* child, int t) {
  const int king = child->BlackKingSquare();
  const std::int8_t checker = child->m_cBlackKingChecker;
  const bool offKing = KingDistance(t, king) > 1;
  if (checker < 0 || checker == t) {
    if (!offKing && !IsSquareAttackedByWhite(child, FileOf(t), RankOf(t))) return false;
    std::uint8_t taker;
    return !FindUnpinnedBlackAttacker(child, FileOf(t), RankOf(t), &taker);
  }
  if (offKing) return true;
  const TFigureCode kingCode = child->m_ucSquares[king];
  child->m_ucSquares[king] = EMPTY;
  const bool guarded = IsSquareAttackedByWhiteScanning(child, FileOf(t), RankOf(t));
  child->m_ucSquares[king] = kingCode;
  return guarded;
}

// Black's move that led to the board took nothing or a pawn.
bool LastBlackMoveTookAtMostPawn(const TChessboard* board) {
  const TChessboard* before = board->m_pParent;
  if (before == nullptr) return true;
  const TFigureCode taken = before->m_ucSquares[board->m_LastMove.m_ucTo];
  return taken == EMPTY || taken == WHITE_PAWN;
}

// LightBonuses: the light search's two further rules (White's own safe
// queen promotion; for the promoted man taken, a budget of 7 and a threat
// before Black promoted).
template <bool LightBonuses>
int BudgetBonus(TChessboard* board, TChessboard* child, TMove move, int budget) {
  if (LightBonuses && move.PromotionKind() == KIND_QUEEN && LastBlackMoveTookAtMostPawn(board) &&
      CannotBeTakenAtOnce(child, move.m_ucTo))
    return kPromotionBonus;
  TChessboard* beforePromotion = board->m_pParent;
  const TMove last = board->m_LastMove;
  if (beforePromotion == nullptr || last.PromotionKind() == 0) return 0;
  if (board->m_usPliesLeft <= budget || move.m_ucTo != last.m_ucTo) return 0;
  if (!LightBonuses) return CannotBeTakenAtOnce(child, move.m_ucTo) ? kPromotionBonus : 0;
  if (budget < kWeighingBudget) return 0;
  if (beforePromotion->m_cBlackKingChecker >= 0 || !CannotBeTakenAtOnce(child, move.m_ucTo)) return 0;
  const bool queenBefore =
      beforePromotion->m_pParent != nullptr && beforePromotion->m_LastMove.PromotionKind() == KIND_QUEEN;
  return queenBefore || HeuristicsEntryOf(child).WhiteMatesIfBlackHadPassed(child, beforePromotion) ? kPromotionBonus
                                                                                                    : 0;
}

bool RegisterKnowsMate(TChessboard* board) {
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const bool deepEnough = board->m_usPliesLeft >= 3 || (st.m_Counters.m_ucQuickerMateNesting != 0 &&
                                                        st.m_Counters.m_usQuickerMateRegisterMoves != 0);
  return deepEnough && short_mate_register::MayLookUp(board) &&
         short_mate_register::LookupWithHeuristics(board, board->m_usPliesLeft) == 1;
}

bool QuickerMateWithinBudget(TChessboard* board, int budget) {
  if (budget >= 9) return LookForQuickerMate<9>(board);
  if (budget >= 7) return LookForQuickerMate<7>(board);
  if (budget >= 5) return LookForQuickerMate<5>(board);
  return false;
}

int FollowTrackedSquare(int tracked, TMove white, TMove reply) {
  if (tracked >= 64 || white.m_ucTo == tracked) return NO_SQUARE;
  if (reply.m_ucFrom == tracked) return reply.m_ucTo;
  return tracked;
}

template <bool LightBonuses>
bool SearchTrackedMate(TChessboard* board, std::uint16_t budget, int trackedSquare, int homeSquare);

// Every kept reply is refuted within the child's budget.
template <bool LightBonuses>
bool EveryReplyRefuted(TChessboard* child, TMove white, int budget, int childBudget, int tracked, int home) {
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(child, replies);
  if (budget >= kScorerBudget) {
    const TReplyScore scored = ScoreBlackReplies<TReplyScorerForm::Reduced, false>(child, count, replies);
    if (scored.m_Verdict != TReplyVerdict::Kept) return false;
    count = scored.m_iKept;
  }
  if (count == 0) return child->m_cBlackKingChecker >= 0;
  return EveryListedBlackReplyPasses(child, replies, count, [&](TChessboard* after, TMove reply) {
    if (childBudget >= kDoubtCheckBudget && CheckBlackReply<false>(after, nullptr) != TReplyCheck::NoObjection)
      return false;
    const int followed = FollowTrackedSquare(tracked, white, reply);
    if (home < 64 && followed == home) return true;
    return SearchTrackedMate<LightBonuses>(after, static_cast<std::uint16_t>(childBudget - 2), followed, home);
  });
}

template <bool LightBonuses>
bool SearchTrackedMate(TChessboard* board, std::uint16_t budget, int trackedSquare, int homeSquare) {
  // Step 1: a mate in one; without budget or plies for more, none.
  if (IsWhiteMateInOne(board)) return true;
  if (budget <= 1 || board->m_usPliesLeft <= 1) return false;
  // Steps 2 and 3: the register or a quicker mate within the budget.
  if (RegisterKnowsMate(board) || QuickerMateWithinBudget(board, budget)) return true;
  // Step 4: White's moves, weighed and sorted when the budget allows.
  TMove moves[MAX_MOVES];
  std::uint8_t count = ListWhiteMovesOfSide(board, moves);
  if (budget >= kWeighingBudget) count = WeighAndSortWhiteMoves(board, count, moves);
  // Steps 5 to 9: each move gets its own budget (a bonus, less for a man left hanging) and
  // must beat every Black reply.
  return SomeListedWhiteMovePasses(board, moves, count, [&](TChessboard* child, TMove move) {
    int childBudget = budget + BudgetBonus<LightBonuses>(board, child, move, budget);
    if (IsLastMovedFigureCapturableForFree(child)) childBudget -= kHangingPenalty;
    if (childBudget < kSmallestChildBudget) childBudget = kSmallestChildBudget;
    return EveryReplyRefuted<LightBonuses>(child, move, budget, childBudget, trackedSquare, homeSquare);
  });
}

}  // namespace

bool FindMateThroughSingleDefences(TChessboard* board, std::uint16_t budget) {
  if (IsWhiteMateInOne(board)) return true;
  const int m = board->m_usPliesLeft < budget ? board->m_usPliesLeft : budget;
  if (m <= 1) return false;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  return SomeWhiteMoveLeavesSingleDefence(
      board, moves, count, [board](const TMove& move) { return !IsSafeMove(board, move); },
      [m](TChessboard* after) { return FindMateThroughSingleDefences(after, static_cast<std::uint16_t>(m - 2)); });
}

bool FindMateLightReduced(TChessboard* board, std::uint16_t budget, int trackedSquare, int homeSquare) {
  return SearchTrackedMate<true>(board, budget, trackedSquare, homeSquare);
}

bool FindMateWithPieceReturnRecursive(TChessboard* board, std::uint16_t budget, int trackedSquare, int startSquare) {
  // A negative square is none: it must never match a reply's square.
  const auto square = [](int s) { return s >= 0 && s < 64 ? s : NO_SQUARE; };
  return SearchTrackedMate<false>(board, budget, square(trackedSquare), square(startSquare));
}
