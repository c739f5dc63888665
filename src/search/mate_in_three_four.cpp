#include "search/mate_in_three_four.h"

#include "board/heuristics_entry_calls.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "search/black_defence_probes.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMateInThreePlies = 5;
constexpr std::uint16_t kMateInFourPlies = 7;

// The register's answer for the board, or 254 when it has none to give.
template <bool Twin>
std::uint8_t ProbeRegister(TChessboard* board, std::uint16_t plies) {
  if (!short_mate_register::MayLookUp(board)) return 254;
  if constexpr (!Twin) {
    return short_mate_register::ProbeMainTable(board, plies);
  } else {
    const std::uint8_t answer = short_mate_register::LookupWithHeuristics(board, plies);
    if (answer == 0 || answer == 1) return answer;
    // A doubtful entry refutes in the pass with special heuristics only.
    if (answer == 255 && board->m_ucSearchMode == 1) return 0;
    return 254;
  }
}

// Black's replies on the child after White's move, as the scorer keeps
// them, each answered by the shorter solver (no reply at all: mate when in
// check, stalemate otherwise).
template <bool Twin, bool (*Shorter)(TChessboard*)>
TWalkAnswer JudgeReplies(TChessboard* child) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  constexpr TReplyScorerForm kForm = Twin ? TReplyScorerForm::Reduced : TReplyScorerForm::ReducedForcedMate;
  const TReplyScore scored = ScoreBlackReplies<kForm, false>(child, count, replies);
  if (scored.m_Verdict != TReplyVerdict::Kept) return TWalkAnswer::Doubtful;
  return AnswerEveryListedBlackReply(child, replies, scored.m_iKept, Shorter);
}

// The common body: every White move against the replies the scorer keeps.
// A reply list the scorer declares doubtful, or a reply the make-move
// declares doubtful, makes "no mate" a verdict of the heuristics: it is
// returned but never stored.
template <bool Twin, bool (*Shorter)(TChessboard*)>
bool SearchMate(TChessboard* board, std::uint16_t plies) {
  const std::uint8_t known = ProbeRegister<Twin>(board, plies);
  if (known == 1) return true;
  if (known == 0) return false;
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  const TWalkAnswer found = FindAnsweredWhiteMove(board, moves, count, JudgeReplies<Twin, Shorter>);
  if (found == TWalkAnswer::Answered) {
    short_mate_register::StoreVerdict(board, plies, true);
    return true;
  }
  if (found != TWalkAnswer::Doubtful) short_mate_register::StoreVerdict(board, plies, false);
  return false;
}

template <bool Twin>
bool MateInThree(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;
  if (plies == 1) return IsWhiteMateInOne(board);
  // Within three plies: a mate in one at 1, a mate in two on a copy capped
  // to 3 plies above.
  if (plies < kMateInThreePlies) return IsWhiteMateWithinTwoMoves(board);
  return SearchMate<Twin, IsWhiteMateWithinTwoMoves>(board, kMateInThreePlies);
}

template <bool Twin>
bool MateInFour(TChessboard* board) {
  if (board->m_usPliesLeft < kMateInFourPlies) return MateInThree<Twin>(board);
  return SearchMate<Twin, MateInThree<Twin>>(board, kMateInFourPlies);
}

}  // namespace

bool IsWhiteMateInThree(TChessboard* board) { return MateInThree<false>(board); }
bool IsWhiteMateInFour(TChessboard* board) { return MateInFour<false>(board); }
bool IsWhiteMateInThreeTwin(TChessboard* board) { return MateInThree<true>(board); }
bool IsWhiteMateInFourTwin(TChessboard* board) { return MateInFour<true>(board); }
