#include "search/mate_in_three_four.h"

#include "board/heuristics_entry_calls.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr std::uint16_t kMateInThreePlies = 5;
constexpr std::uint16_t kMateInFourPlies = 7;

// Mate in two at min(plies, 3): a board with more plies is asked on a copy
// in its child slot with 3 plies and the same parent.
bool MateWithinThreePlies(TChessboard* board) {
  if (board->m_usPliesLeft <= kMateInTwoPlies) return IsWhiteMateInTwo(board);
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  copy->m_usPliesLeft = kMateInTwoPlies;
  return IsWhiteMateInTwo(copy);
}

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

enum class TReplies : std::uint8_t { kAllAnswered, kOneEscapes, kDoubtful };

// Black's replies on the child after White's move, as the scorer keeps
// them, each answered by the shorter solver.
template <bool Twin, bool (*Shorter)(TChessboard*)>
TReplies JudgeReplies(TChessboard* child) {
  TMove replies[MAX_MOVES];
  int count = ListBlackRepliesOfSide(child, replies);
  constexpr TReplyScorerForm kForm = Twin ? TReplyScorerForm::Reduced : TReplyScorerForm::ReducedForcedMate;
  const TReplyScore scored = ScoreBlackReplies<kForm, false>(child, count, replies);
  if (scored.m_Verdict != TReplyVerdict::Kept) return TReplies::kDoubtful;
  count = scored.m_iKept;
  bool replyMade = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr) return TReplies::kOneEscapes;
    const std::uint8_t made = MakeBlackMove(after, replies[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return TReplies::kDoubtful;
    if (!Shorter(after)) return TReplies::kOneEscapes;
    replyMade = true;
  }
  // No reply at all: mate when in check, stalemate otherwise.
  return replyMade || child->m_cBlackKingChecker >= 0 ? TReplies::kAllAnswered : TReplies::kOneEscapes;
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
  bool doubtful = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    const TReplies replies = JudgeReplies<Twin, Shorter>(child);
    if (replies == TReplies::kAllAnswered) {
      short_mate_register::StoreVerdict(board, plies, true);
      return true;
    }
    if (replies == TReplies::kDoubtful) doubtful = true;
  }
  if (!doubtful) short_mate_register::StoreVerdict(board, plies, false);
  return false;
}

// After a Black reply with r plies left: mate in one at 1, else a mate
// within 3 plies.
bool AnswersWithinThreePlies(TChessboard* board) {
  return board->m_usPliesLeft == 1 ? IsWhiteMateInOne(board) : MateWithinThreePlies(board);
}

template <bool Twin>
bool MateInThree(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;
  if (plies == 1) return IsWhiteMateInOne(board);
  if (plies < kMateInThreePlies) return MateWithinThreePlies(board);
  return SearchMate<Twin, AnswersWithinThreePlies>(board, kMateInThreePlies);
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
