#include "search/mate_in_two.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;

// Every reply of Black on the child is answered by a mate in one.
TWalkAnswer JudgeReplies(TChessboard* child) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  return AnswerEveryListedBlackReply(child, replies, count, IsWhiteMateInOne);
}

}  // namespace

bool IsWhiteMateInTwo(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;
  if (IsWhiteMateInOne(board)) return true;
  if (plies < kMateInTwoPlies) return false;

  if (short_mate_register::MayLookUp(board)) {
    const std::uint8_t known = short_mate_register::ProbeMainTable(board, kMateInTwoPlies);
    if (known == 1) return true;
    if (known == 0) return false;
  }

  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  const TWalkAnswer found = FindAnsweredWhiteMove(board, moves, count, JudgeReplies);
  if (found == TWalkAnswer::Answered) {
    short_mate_register::StoreVerdict(board, kMateInTwoPlies, true);
    return true;
  }
  // A doubtful reply makes "no mate" a verdict of the heuristics, not of
  // chess: it is answered but never stored.
  if (found != TWalkAnswer::Doubtful) short_mate_register::StoreVerdict(board, kMateInTwoPlies, false);
  return false;
}
