#include "search/mate_in_two.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;

enum class TVerdict : std::uint8_t { kMate, kNoMate, kDoubtful };

// Every reply of Black on the child is answered by a mate in one.
TVerdict JudgeReplies(TChessboard* child) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(child, replies);
  bool replyMade = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr) break;
    const std::uint8_t made = MakeBlackMove(after, replies[i], false);
    if (made == MAKE_MOVE_REFUSED) continue;
    if (made == MAKE_MOVE_DOUBTFUL) return TVerdict::kDoubtful;
    if (!IsWhiteMateInOne(after)) return TVerdict::kNoMate;
    replyMade = true;
  }
  return replyMade || child->m_cBlackKingChecker >= 0 ? TVerdict::kMate : TVerdict::kNoMate;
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
  bool doubtful = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    const TVerdict verdict = JudgeReplies(child);
    if (verdict == TVerdict::kMate) {
      short_mate_register::StoreVerdict(board, kMateInTwoPlies, true);
      return true;
    }
    if (verdict == TVerdict::kDoubtful) doubtful = true;
  }
  // A doubtful reply makes "no mate" a verdict of the heuristics, not of
  // chess: it is answered but never stored.
  if (!doubtful) short_mate_register::StoreVerdict(board, kMateInTwoPlies, false);
  return false;
}
