/*
 * Searches White's checking moves for those that leave Black little choice. A generator supplies
 * the checks, each is made on a child slot of the node stack, and the position or Black's replies
 * to it are then judged. Those slots are shared memory that every new copy overwrites, which is
 * why one of the searches saves and restores them. Remaining plies and repeated positions cut the
 * searches short.
 */
#include "predicates/check_sequences.h"

#include <initializer_list>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "predicates/line_repetition.h"
#include "predicates/side_move_lists.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_checking_moves.h"

using board_geometry::Sign;

namespace {

// Saves two node-stack slots for the length of a search.
class TSavedSlots {
 public:
  // With no plies left there is no second slot; m_Second then just copies the first to have a
  // value, and the null pointer keeps it from being written back.
  TSavedSlots(TChessboard* board)
      : m_pFirst(ChildSlotOf(board)),
        m_pSecond(board->m_usPliesLeft > 0 ? board->m_pSearchContext->ChildSlot(board->m_usPliesLeft - 1) : nullptr),
        m_First(*m_pFirst),
        m_Second(m_pSecond != nullptr ? *m_pSecond : *m_pFirst) {}
  ~TSavedSlots() {
    if (m_pSecond != nullptr) *m_pSecond = m_Second;
    *m_pFirst = m_First;
  }
  TSavedSlots(const TSavedSlots&) = delete;
  TSavedSlots& operator=(const TSavedSlots&) = delete;

 private:
  TChessboard* m_pFirst;
  TChessboard* m_pSecond;
  TChessboard m_First;
  TChessboard m_Second;
};

bool IsTakeBack(const TMove& reply, const TMove& last) {
  return reply.m_ucFrom == last.m_ucTo && reply.m_ucTo == last.m_ucFrom;
}

// Does Black's reply R to the check fail the check W?
bool ReplyFailsCheck(TChessboard* after, const TMove& reply, const TMove& blackLast) {
  // A take-back is settled by repetition alone. Any other reply must land on the square Black's
  // last move left, and still fails the check when one ply is left or an escape is found.
  if (IsTakeBack(reply, blackLast)) return RepeatsEarlierPosition(after);
  if (reply.m_ucTo != blackLast.m_ucFrom) return true;
  if (after->m_usPliesLeft == 1) return true;
  const TShortMateHooks& hooks = ShortMateHooks(after);
  const std::int8_t escapes = (after->m_uiSpecialHeuristics & SH_SEASNAKE) != 0
                                  ? hooks.BlackPieceHasMoveAvoidingMateInTwo(after)
                                  : hooks.BlackPieceHasMoveAvoidingMateInOne(after);
  return escapes > 0;
}

}  // namespace

bool CanBlackTakeCheckingMan(TChessboard* copy, int t) {
  const int f = FileOf(t), r = RankOf(t);
  if (KingDistance(copy->BlackKingSquare(), t) == 1 && !IsSquareAttackedByWhite(copy, f, r)) return true;
  std::uint8_t attacker;
  if (FindUnpinnedBlackAttacker(copy, f, r, &attacker)) return true;
  const TMove last = copy->m_LastMove;
  // An en-passant capture lands on another square than t, so it needs its own test. A pawn going
  // from e2 (12) to e4 (28) moves 16; a Black pawn on d4 (27) takes it by moving to e3 (20), which
  // is t - 8.
  if (copy->m_ucSquares[t] != WHITE_PAWN || r != 3 || last.m_ucTo != t || last.m_ucTo - last.m_ucFrom != 16)
    return false;
  for (const int side : {-1, 1}) {
    if (f + side < 0 || f + side > 7 || copy->m_ucSquares[t + side] != BLACK_PAWN) continue;
    if (!DoesBlackMoveExposeKing(copy, MakeMove(t + side, t - 8))) return true;
  }
  return false;
}

bool IsKingStepDiscoveringCheck(const TChessboard* board, const TMove& move) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const int king = board->BlackKingSquare();
  if (!board_geometry::AreAligned(from, king) || from == king || !board_geometry::IsWalkClear(board, from, king))
    return false;
  const int df = FileOf(from) - FileOf(king), dr = RankOf(from) - RankOf(king);
  const int sf = FileOf(to) - FileOf(from), sr = RankOf(to) - RankOf(from);
  // The two products are equal when step and line are parallel. With the White king on e4 and the
  // Black king on e8 the line is (0, -4): a step to d4 gives 4 against 0 and leaves it, a step to
  // e5 gives 0 against 0.
  if (sf * dr == sr * df) return false;  // stays on the line
  const TFigureCode mask = df == 0 || dr == 0 ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  return board_geometry::RayEndsOnSlider(board, FileOf(from), RankOf(from), Sign(df), Sign(dr), mask);
}

std::uint8_t FindCheckForcingBlackReturn(TChessboard* board, TMove* out) {
  if (board->m_usPliesLeft == 0) return 0;
  TSavedSlots saved(board);
  const TMove blackLast = board->m_LastMove;
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  // No ply left to answer the check with fails it.
  const bool found = SomeListedWhiteMovePasses(board, checks, n, [&](TChessboard* child, TMove check) {
    if (!EveryBlackReplyPasses<TNoLegalReply::Passes>(
            child, [&](TChessboard* after, TMove reply) { return !ReplyFailsCheck(after, reply, blackLast); }))
      return false;
    *out = MakeMove(check.m_ucFrom, check.m_ucTo, check.PromotionKind());
    return true;
  });
  return found ? 1 : 0;
}

bool IsMateByUncapturableChecks(TChessboard* board, std::uint16_t n) {
  if (n == 0 || board->m_usPliesLeft == 0) return false;
  // Each White check lowers n by one, so the recursion ends. With n = 2 and no mate in one, White
  // needs a check after which each Black reply allows a mate in one or another uncapturable check.
  if (n < 3 && ShortMateHooks(board).IsWhiteMateInOne(board)) return true;
  if (n == 1) return CanWhiteGiveUncapturableCheck(board);
  TMove checks[MAX_MOVES];
  const int count = ListNonRepeatingUncapturableChecks(board, checks);
  return SomeListedWhiteMovePasses(board, checks, count, [n](TChessboard* child) {
    return EveryBlackReplyPasses(child, [n](TChessboard* after) {
      return !RepeatsEarlierPosition(after) && IsMateByUncapturableChecks(after, static_cast<std::uint16_t>(n - 1));
    });
  });
}

std::uint8_t ListNonRepeatingUncapturableChecks(TChessboard* board, TMove* list) {
  TMove checks[MAX_MOVES];
  const int n = GenerateWhiteCheckingMoves(board, checks);
  std::uint8_t count = 0;
  const int whiteKing = board->WhiteKingSquare();
  for (int i = 0; i < n; ++i) {
    const TMove m = checks[i];
    const int t = m.m_ucTo;
    // Castling moves the king two files and so passes the distance test; a plain king step cannot
    // check by itself and counts only when it uncovers a slider.
    if (m.m_ucFrom == whiteKing && KingDistance(m.m_ucFrom, t) == 1 && !IsKingStepDiscoveringCheck(board, m)) continue;
    TChessboard* copy = CopyIntoChildSlot(board);
    if (copy == nullptr) break;
    TMove made = m;
    if (MakeWhiteMove(copy, made) != MAKE_MOVE_MADE || RepeatsEarlierPosition(copy)) continue;
    const std::int8_t checker = copy->m_cBlackKingChecker;
    if (checker == t || checker == CHECKER_NONE) {
      if (CanBlackTakeCheckingMan(copy, t)) continue;
    } else if (KingDistance(copy->BlackKingSquare(), t) == 1) {
      const int king = copy->BlackKingSquare();
      // The checker is another man, so only the king could take on t. Standing there, it would
      // hide a slider's guard: with a rook on a5, the king on d5 and the moved man on e5, the rook
      // reaches e5 only once d5 is empty.
      copy->m_ucSquares[king] = EMPTY;
      const bool covered = IsSquareAttackedByWhiteScanning(copy, FileOf(t), RankOf(t));
      copy->m_ucSquares[king] = BLACK_KING;
      if (!covered) continue;
    }
    if (count < MAX_MOVES) list[count++] = MakeMove(m.m_ucFrom, m.m_ucTo, m.PromotionKind());
  }
  return count;
}
