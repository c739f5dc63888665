/*
 * Looks for a winning White move by alternating SearchWhite, which needs one move that works, with
 * EveryReplyLoses, which needs every Black reply to fail. SearchFromTop puts the target and stop
 * tests in front of that recursion and stores the winning move in the search state. The same state
 * holds the target square and the reply origin, which the leaf rules and the reply scorer read
 * back through the accessors here, so the target has to be set before a top-level search.
 */
#include "heuristics/filter/queen_rook_mate_search.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/filter/queen_rook_leaf_rules.h"
#include "heuristics/filter/queen_rook_reply_scoring.h"
#include "predicates/move_weighing.h"
#include "predicates/side_move_lists.h"

namespace {

// Has to match the 255 that ScoreBlackRepliesWith returns in place of a count when a reply is
// doubtful.
constexpr std::uint8_t REFUTED = 255;
constexpr std::uint16_t SORT_WHITE_FROM_DEPTH = 4;
constexpr std::uint16_t SCORE_BLACK_FROM_DEPTH = 3;

TQueenRookSearchState& SearchState(const TChessboard* board) { return HeuristicParameters(StateOf(board)).m_QueenRook; }

// What tells the variants apart: Black's reply scorer and doubt test, and
// whether the pawn rule also wins the first White move.
struct TPlainReplies {
  static std::uint8_t Score(TChessboard* b, std::uint8_t n, TMove* l) { return ScoreBlackRepliesSimple(b, n, l); }
  static bool Doubtful(TChessboard* b) { return IsBlackMoveDoubtfulSimple(b); }
};
struct TQueenRookReplies {
  static std::uint8_t Score(TChessboard* b, std::uint8_t n, TMove* l) { return ScoreBlackRepliesQueenRook(b, n, l); }
  static bool Doubtful(TChessboard* b) { return IsBlackReplyDoubtfulQueenRook(b); }
};

template <class TReplies>
bool SearchWhite(TChessboard* board, std::uint16_t depth, bool pawnRule, TMove* found);

// Black to move after White's move: every reply loses within depth - 1.
template <class TReplies>
bool EveryReplyLoses(TChessboard* board, std::uint16_t depth) {
  TMove replies[MAX_MOVES];
  std::uint8_t n = ListBlackRepliesOfSide(board, replies);
  // The scorer makes each reply before the search goes deeper, so one doubtful reply ends the
  // branch cheaply. Otherwise n becomes the number of legal replies, which stand at the head of
  // the sorted list.
  if (depth >= SCORE_BLACK_FROM_DEPTH) {
    n = TReplies::Score(board, n, replies);
    if (n == REFUTED) return false;
  }
  return EveryListedBlackReplyPasses(board, replies, n, [depth](TChessboard* child) {
    // At depth 2 no scorer has run, so the doubt test is made here; from depth 3 on the scorer has
    // already applied it to the replies.
    if (depth < SCORE_BLACK_FROM_DEPTH && TReplies::Doubtful(child)) return false;
    // Depth 3 hands White depth 2, which in turn hands on depth 1, where the leaf rules alone
    // decide. Passing false and nullptr confines the pawn rule and the stored move to the first
    // White move.
    return SearchWhite<TReplies>(child, static_cast<std::uint16_t>(depth - 1), false, nullptr);
  });
}

template <class TReplies>
bool SearchWhite(TChessboard* board, std::uint16_t depth, bool pawnRule, TMove* found) {
  // Even without a move of depth left, White's moves are judged by the leaf
  // rules; only the replies need depth.
  TMove moves[MAX_MOVES];
  std::uint8_t n = ListWhiteMovesOfSide(board, moves);
  if (depth >= SORT_WHITE_FROM_DEPTH) n = WeighAndSortWhiteMovesMatesFirst(board, moves, n);
  return SomeListedWhiteMovePasses(board, moves, n, [depth, pawnRule, found](TChessboard* child, TMove move) {
    bool won = IsQueenRookPositionWon(child) || DoesTargetMoveLeaveNoEscape(child) ||
               (pawnRule && IsQueenRookPawnPositionWon(child));
    if (!won && depth >= 2) won = EveryReplyLoses<TReplies>(child, depth);
    if (won && found != nullptr) *found = move;
    return won;
  });
}

bool IsStopAimedAtThread(const TChessboard* board) {
  const TSolveControl* control = SolveControlOf(board);
  // A board without a control counts as not stopped; with one, every state other than Run does.
  return control != nullptr &&
         control->StateFor(board->m_pSearchContext->m_State->m_Thread.m_shSlotId) != TSolveState::Run;
}

template <class TReplies>
bool SearchFromTop(TChessboard* board, std::uint16_t depth, bool pawnRule) {
  if (QueenRookTargetSquare(board) < 0 || IsStopAimedAtThread(board)) return false;
  TMove found{};
  if (!SearchWhite<TReplies>(board, depth, pawnRule, &found)) return false;
  // Written on success only, so after a failed search the state still holds the earlier result.
  SearchState(board).m_ResultMove = found;
  return true;
}

}  // namespace

std::int8_t QueenRookTargetSquare(const TChessboard* board) {
  // The square is stored plus one, so a stored 0 reads back as -1 (no target) and square 39 is
  // stored as 40.
  return static_cast<std::int8_t>(SearchState(board).m_ucTargetSquarePlusOne - 1);
}

void SetQueenRookTargetSquare(TChessboard* board, std::int8_t square) {
  SearchState(board).m_ucTargetSquarePlusOne = square < 0 ? 0 : static_cast<std::uint8_t>(square + 1);
}

std::uint8_t QueenRookReplyOrigin(const TChessboard* board) { return SearchState(board).m_ucReplyOrigin; }

void SetQueenRookReplyOrigin(TChessboard* board, std::uint8_t square) { SearchState(board).m_ucReplyOrigin = square; }

TMove QueenRookResultMove(const TChessboard* board) { return SearchState(board).m_ResultMove; }

bool FindQueenRookMate(TChessboard* board, std::uint16_t depth) {
  return SearchFromTop<TPlainReplies>(board, depth, false);
}

bool FindQueenRookMateScored(TChessboard* board, std::uint16_t depth) {
  return SearchFromTop<TQueenRookReplies>(board, depth, false);
}

bool FindQueenRookMateWithPawnRule(TChessboard* board, std::uint16_t depth) {
  return SearchFromTop<TPlainReplies>(board, depth, true);
}

bool FindQueenRookMateInner(TChessboard* board, std::uint16_t depth) {
  return SearchWhite<TPlainReplies>(board, depth, false, nullptr);
}

bool FindQueenRookMateScoredInner(TChessboard* board, std::uint16_t depth) {
  return SearchWhite<TQueenRookReplies>(board, depth, false, nullptr);
}
