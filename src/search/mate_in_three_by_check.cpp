#include "search/mate_in_three_by_check.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "predicates/move_finders.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr std::uint16_t kMateInThreePlies = 5;
constexpr int kMostRepliesAfterCheck = 2;

// Black to move after White's check: at most two legal replies, each
// allowing a mate in one (none: mate, the king being in check).
TWalkAnswer AnswerAfterCheck(TChessboard* checked) {
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(checked, replies);
  count = DropIllegalBlackMoves(checked, replies, static_cast<std::uint8_t>(count));
  if (count > kMostRepliesAfterCheck) return TWalkAnswer::Escapes;
  return AnswerEveryListedBlackReply(checked, replies, count, IsWhiteMateInOne);
}

// White to move after Black's reply: a check that wins as above.
TWalkAnswer CheckingSecondMove(TChessboard* board) {
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  return FindAnsweredWhiteMove(board, checks, count, [](TChessboard* checked) {
    return checked->m_cBlackKingChecker < 0 ? TWalkAnswer::Escapes : AnswerAfterCheck(checked);
  });
}

struct TFirstMoveResult {
  TWalkAnswer answer;
  bool extended;  // a reply needed the checking second move
};

TFirstMoveResult JudgeReplies(TChessboard* child) {
  // A mate on the last ply left: no reply can be made below it.
  if (child->m_usPliesLeft == 0)
    return {
        child->m_cBlackKingChecker >= 0 && BlackHasLegalMove(child) == 0 ? TWalkAnswer::Answered : TWalkAnswer::Escapes,
        false};
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  bool extended = false;
  const TWalkAnswer answer = AnswerEveryListedBlackReply(child, replies, count, [&extended](TChessboard* after) {
    if (IsWhiteMateInOne(after)) return TWalkAnswer::Answered;
    if (after->m_usPliesLeft < 2) return TWalkAnswer::Escapes;
    extended = true;
    return CheckingSecondMove(after);
  });
  return {answer, extended};
}

// The first White move of the list whose replies are all answered; extended
// when one of them needed the checking second move.
TFirstMoveResult FindFirstMove(TChessboard* board, TMove* moves, int count) {
  bool extended = false;
  const TWalkAnswer answer = FindAnsweredWhiteMove(board, moves, count, [&extended](TChessboard* child) {
    const TFirstMoveResult result = JudgeReplies(child);
    extended = result.extended;
    return result.answer;
  });
  return {answer, extended};
}

constexpr int kOppositionReach = 3;

// Checks, king steps into opposition, captures near the Black king (those
// already listed as checks left out).
int ListForcingFirstMoves(const TChessboard* board, TMove* out) {
  std::uint8_t count = GenerateWhiteCheckingMoves(board, out);
  if (KingDistance(board->WhiteKingSquare(), board->BlackKingSquare()) <= kOppositionReach)
    count = AppendWhiteKingMovesToOpposition(board, out, count);
  const std::uint8_t checks = count;
  TMove captures[MAX_MOVES];
  std::uint8_t captureCount = 0;
  TMove man[FIGURE_MOVES_CAPACITY];
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    const int n = GenerateWhiteCaptures(board, s, man);
    for (int i = 0; i < n && captureCount < MAX_MOVES; ++i) captures[captureCount++] = man[i];
  }
  captureCount = KeepCapturesNearBlackKing(board, captures, captureCount);
  for (int i = 0; i < captureCount && count < MAX_MOVES; ++i) {
    bool listed = false;
    for (int k = 0; k < checks && !listed; ++k) listed = MovesEqual(out[k], captures[i]);
    if (!listed) out[count++] = captures[i];
  }
  return count;
}

std::uint8_t ProbeUpTo(TChessboard* board, std::uint16_t cap) {
  if (!short_mate_register::MayLookUp(board)) return 254;
  const std::uint16_t plies = board->m_usPliesLeft;
  return short_mate_register::ProbeMainTable(board, plies < cap ? plies : cap);
}

}  // namespace

bool IsWhiteMateInThreeByForcingMoves(TChessboard* board) {
  if (board->m_usPliesLeft == 0) return false;
  const std::uint8_t known = ProbeUpTo(board, kMateInThreePlies);
  if (known == 1) return true;
  if (known == 0) return false;
  TMove moves[MAX_MOVES];
  const int count = ListForcingFirstMoves(board, moves);
  const TFirstMoveResult found = FindFirstMove(board, moves, count);
  if (found.answer != TWalkAnswer::Answered) return false;
  short_mate_register::StoreVerdict(board, found.extended ? kMateInThreePlies : kMateInTwoPlies, true);
  return true;
}

bool IsWhiteMateInThreeByCheckOnSecondMove(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;
  if (short_mate_register::MayLookUp(board)) {
    const std::uint8_t known =
        short_mate_register::ProbeMainTable(board, plies < kMateInThreePlies ? plies : kMateInThreePlies);
    if (known == 1) return true;
    if (known == 0) return false;
  }
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  const TFirstMoveResult found = FindFirstMove(board, moves, count);
  if (found.answer == TWalkAnswer::Answered) {
    short_mate_register::StoreVerdict(board, found.extended ? kMateInThreePlies : kMateInTwoPlies, true);
    return true;
  }
  // Failing, the search has shown that no mate in two exists, unless a
  // doubtful reply stood in the way.
  if (found.answer != TWalkAnswer::Doubtful) short_mate_register::StoreVerdict(board, kMateInTwoPlies, false);
  return false;
}
