#include "search/capture_mate_search.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_side_captures.h"
#include "search/mate_in_one.h"

namespace {

// After the capture onto `at`: Black wins the capturer back.
bool CanBlackTakeCapturerBack(TChessboard* child, int at) {
  const int f = FileOf(at);
  const int r = RankOf(at);
  const std::int8_t checker = child->m_cBlackKingChecker;
  const bool besideKing = KingDistance(at, child->BlackKingSquare()) == 1;
  if (checker == CHECKER_NONE || checker == at) {
    if (besideKing && !IsSquareAttackedByWhite(child, f, r)) return true;
    std::uint8_t attacker;
    return FindUnpinnedBlackAttacker(child, f, r, &attacker);
  }
  // A discovered check: only the king could take the capturer.
  return besideKing && !IsSquareAttackedByWhiteVacating(child, f, r, child->BlackKingSquare());
}

// The first capture that Black cannot take back and after which the oracle
// holds, stored in the context's m_FoundWhiteMove.
template <bool (*Mates)(TChessboard*)>
bool FindSafeCaptureWhere(TChessboard* board) {
  // Step 1: list every White capture; only captures are tried.
  TMove captures[MAX_MOVES];
  const int n = ListWhiteCaptures(board, captures);
  for (int i = 0; i < n; ++i) {
    // Step 2: make the capture on a child board.
    TMove capture = captures[i];
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    if (MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) continue;
    // Step 3: Black must not win the capturer back.
    if (CanBlackTakeCapturerBack(child, capture.m_ucTo)) continue;
    // Step 4: the oracle decides.
    if (Mates(child)) {
      board->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove = capture;
      return true;
    }
  }
  return false;
}

// The capture is the first move of a mate in two: every reply allows a mate
// in one (a capture that mates leaves no reply, with Black in check).
bool EveryReplyAllowsMateInOne(TChessboard* child) { return EveryBlackReplyAllowsMateInOne(child); }

}  // namespace

bool FindCaptureThatMatesInFive(TChessboard* board) {
  return FindSafeCaptureWhere<AllBlackRepliesAllowMateInFour>(board);
}

bool FindSafeWhiteCaptureWithMate(TChessboard* board) { return FindSafeCaptureWhere<EveryReplyAllowsMateInOne>(board); }
