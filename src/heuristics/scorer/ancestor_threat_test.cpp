/*
 * Asks whether White mates within three moves if Black passes at an earlier board, then replays
 * the line. The pass is built in the ancestor's child slot, where the line may keep its own next
 * board, and the searches use slots further down. The moves are therefore collected before the
 * first write and made again after the last search.
 */
#include "heuristics/scorer/ancestor_threat_test.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

constexpr int kMaxRecordedMoves = 255;
constexpr std::uint16_t kCappedPlies = 3;

bool AnswerAfterPass(TChessboard* pass, TChessboard* ancestor) {
  if (IsWhiteMateInOne(pass)) return true;
  if (pass->m_usPliesLeft <= 1) return false;
  if (pass->m_usPliesLeft <= 3) {
    if (IsWhiteMateInTwo(pass)) return true;
  } else {
    // With more than three plies left, the mate-in-two question goes to a capped copy one slot
    // down. The pass board keeps its full count for the mate-in-three search that follows.
    TChessboard* capped = ChildSlotOf(pass);
    *capped = *pass;
    capped->m_pParent = ancestor;
    capped->m_usPliesLeft = kCappedPlies;
    if (IsWhiteMateInTwo(capped)) return true;
  }
  return IsWhiteMateInThreeTwin(pass);
}

}  // namespace

bool ThreatensMateInThreeAtAncestor(TChessboard* board, TChessboard* ancestor) {
  // No legal pass exists in check, and with zero plies the decrement below would wrap round.
  if (ancestor->m_cBlackKingChecker >= 0 || ancestor->m_usPliesLeft == 0) return false;
  // The moves of the line, newest first; the walk stops at the root.
  TMove moves[kMaxRecordedMoves + 1];
  int count = 0;
  const TChessboard* b = board;
  for (; b != nullptr && b != ancestor && count < kMaxRecordedMoves; b = b->m_pParent) moves[count++] = b->m_LastMove;
  // The walk may have met the root, filled the array or begun at the ancestor itself. Leaving here
  // is harmless to the line, as no slot has been written yet.
  if (b != ancestor || count == 0) return false;

  TChessboard* pass = ChildSlotOf(ancestor);
  *pass = *ancestor;
  pass->m_pParent = ancestor;
  const int king = ancestor->BlackKingSquare();
  pass->m_LastMove.m_ucFrom = pass->m_LastMove.m_ucTo = static_cast<std::uint8_t>(king);
  pass->m_LastMove.m_ucPromotion = 0;
  --pass->m_usPliesLeft;
  StateOf(ancestor).m_Line.m_usPlyMaxValues[ancestor->m_usPliesLeft] = 0;
  pass->m_cWhiteKingChecker = ancestor->m_cWhiteKingChecker;
  const bool answer = AnswerAfterPass(pass, ancestor);

  // The line rebuilt from the ancestor, oldest move first.
  TChessboard* current = ancestor;
  for (int i = count - 1; i >= 0; --i) {
    TChessboard* next = CopyIntoChildSlot(current);
    if (next == nullptr) break;
    TMove move = moves[i];
    // Odd plies left on the copy mean a White move and even ones a Black move, so the sides
    // alternate as the line is replayed.
    if (next->m_usPliesLeft & 1)
      MakeWhiteMove(next, move);
    else
      MakeBlackMove(next, move, false);
    current = next;
  }
  return answer;
}
