#include "search/capture_mate_search.h"

#include "board/attacker_lists.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"

bool FindCaptureThatMatesInFive(TChessboard* board) {
  // Step 1: list every White capture; only captures are tried.
  TMove captures[MAX_MOVES];
  int n = 0;
  for (int s = 0; s < 64; ++s) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove moves[FIGURE_MOVES_CAPACITY];
    const int k = GenerateWhiteCaptures(board, s, moves);
    for (int i = 0; i < k && n < MAX_MOVES; ++i) captures[n++] = moves[i];
  }
  for (int i = 0; i < n; ++i) {
    // Step 2: make the capture on a child board.
    TMove capture = captures[i];
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    if (MakeWhiteMove(child, capture) == MAKE_MOVE_REFUSED) continue;
    const int at = capture.m_ucTo;
    const int f = FileOf(at);
    const int r = RankOf(at);
    const std::int8_t checker = child->m_cBlackKingChecker;
    const bool besideKing = KingDistance(at, child->BlackKingSquare()) == 1;
    if (checker == CHECKER_NONE || checker == at) {
      // Step 3: Black must not win the capturer back.
      if (besideKing && !IsSquareAttackedByWhite(child, f, r)) continue;
      std::uint8_t attacker;
      if (FindUnpinnedBlackAttacker(child, f, r, &attacker)) continue;
    } else if (besideKing) {
      // Step 4: a discovered check: the king must not take the capturer.
      if (!IsSquareAttackedByWhiteVacating(child, f, r, child->BlackKingSquare())) continue;
    }
    // Step 5: a capture after which every Black reply allows a mate in four is the move.
    if (AllBlackRepliesAllowMateInFour(child)) {
      board->m_pSearchContext->m_State->m_Line.m_FoundWhiteMove = capture;
      return true;
    }
  }
  return false;
}
