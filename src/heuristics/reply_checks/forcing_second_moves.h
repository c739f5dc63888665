#pragma once
// The second White moves the nested short searches allow after a Black
// reply that is not met by a mate in one: a check, a capture that forms a
// battery or a pin against the Black king, or a queen promotion that
// Black cannot take; and the capture of a checker that has just moved.

#include "board/chessboard.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "heuristics/reply_checks/short_search_register.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

namespace reply_checks {

// after: the board after White's move `move`, made from its parent. The
// move took a man (and is no pass), and the moved man now screens a White
// slider's line to the Black king, or is a bishop, rook or queen bearing on
// the king through one man.
bool IsCaptureFormingBatteryOrPin(const TChessboard* after, TMove move);

// The move promoted to a queen that Black cannot take: next to the Black
// king White guards it (the king lifted for the test), and no other Black
// man may take it.
bool IsSafeQueenPromotion(TChessboard* after, TMove move);

// A check, a capture forming a battery or a pin, or a safe queen promotion.
bool IsForcingSecondMove(TChessboard* after, TMove move);

// White to move, in check by the man that moved last (not a double check):
// White can take it (the king, when the checker stands next to it on a
// square Black does not cover with the king lifted, or an unpinned man).
bool CanWhiteCaptureChecker(TChessboard* board);

// What one first move of a nested short search comes to: refuted, a
// stalemate (which proves nothing), a mate, or a mate for which some reply
// needed White's second move.
enum class TFirstMove : std::uint8_t { Refuted, Stalemate, Mates, MatesDeep };

// The reply loop the five- and nine-ply judges share: every legal Black
// reply on `child` is made; a reply White mates in one at once passes, one
// that ends the line or leaves fewer than two plies refutes, and any other
// is handed to deep(after, reply), which answers whether it is met. Ends in
// a stalemate when Black had no legal reply and is not in check.
template <class TDeepReply>
TFirstMove JudgeBlackReplies(TChessboard* child, TDeepReply deep) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  bool made = false, needsDeep = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr) return TFirstMove::Refuted;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(after, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    made = true;
    if (result != MAKE_MOVE_MADE) return TFirstMove::Refuted;
    if (IsWhiteMateInOne(after)) continue;
    if (after->m_usPliesLeft < 2) return TFirstMove::Refuted;
    needsDeep = true;
    if (!deep(after, replies[i])) return TFirstMove::Refuted;
  }
  if (!made && child->m_cBlackKingChecker == CHECKER_NONE) return TFirstMove::Stalemate;
  return needsDeep ? TFirstMove::MatesDeep : TFirstMove::Mates;
}

// The first-move loop the five- and nine-ply searches share: every White
// move made and judged by judge(child); the first that mates is stored in
// the temporary register (as a mate within `bound` plies when deep, else
// within three) and answers 1. With no mate a no-mate within three plies
// is stored and 0 answered. Fewer than three plies: a mate in one or 0.
template <class TJudge>
std::uint8_t SearchFirstMoves(TChessboard* board, std::uint16_t bound, TJudge judge) {
  constexpr std::uint16_t kMateInTwoPlies = 3;
  if (board->m_usPliesLeft < kMateInTwoPlies) return IsWhiteMateInOne(board) ? 1 : 0;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    const TFirstMove verdict = judge(child);
    if (verdict == TFirstMove::Mates || verdict == TFirstMove::MatesDeep) {
      StoreShortMateResult(board, verdict == TFirstMove::MatesDeep ? bound : kMateInTwoPlies, true);
      return 1;
    }
  }
  StoreShortMateResult(board, kMateInTwoPlies, false);
  return 0;
}

}  // namespace reply_checks
