/*
 * Runs each mate test on no more plies than its cap. The searches pick a test by the plies left,
 * from mate in one upwards, and WithinPlies hands the longest one either the board or a copy with
 * fewer plies. The copy fills the board's child slot, so the board keeps its own plies while
 * whatever the slot held is overwritten.
 */
#include "heuristics/reply_checks/capped_mate_searches.h"

#include "board/search_context.h"
#include "heuristics/reply_checks/cached_mate_in_two.h"
#include "heuristics/reply_checks/five_ply_searches.h"
#include "heuristics/reply_checks/nine_ply_searches.h"
#include "heuristics/reply_checks/tolerant_mate_probes.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"
#include "search/short_mate_probes.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kThreePlies = 3;
constexpr std::uint16_t kFivePlies = 5;
constexpr std::uint16_t kNinePlies = 9;

// The test on the board when it has at most `cap` plies, else on the capped copy.
template <class TTest>
bool WithinPlies(TChessboard* board, std::uint16_t cap, TTest test) {
  // With a cap of 5, a board with 4 plies left is searched itself, and one with 7 is copied and
  // searched with 5.
  return test(board->m_usPliesLeft <= cap ? board : CappedCopy(board, cap));
}

}  // namespace

// The result lives in the child slot and is good only until that slot is filled again.
TChessboard* CappedCopy(TChessboard* board, std::uint16_t plies) {
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  copy->m_pParent = board->m_pParent;
  copy->m_usPliesLeft = plies;
  return copy;
}

bool IsMateInTwoWithin3Plies(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  return WithinPlies(board, kThreePlies, IsWhiteMateInTwo);
}

bool IsMateInTwoByCheckWithin3Plies(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  return WithinPlies(board, kThreePlies, IsWhiteMateInTwoByCheck);
}

bool IsMateInTwoByCheckWithOneReplyWithin3Plies(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  return WithinPlies(board, kThreePlies, [](TChessboard* b) { return IsWhiteMateInTwoByCheckWithOneReply(b) != 0; });
}

bool IsMateInThreeByCheckOnSecondMoveWithin5Plies(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  if (board->m_usPliesLeft <= kThreePlies) return IsWhiteMateInTwo(board);
  return WithinPlies(board, kFivePlies, IsWhiteMateInThreeByCheckOnSecondMove);
}

bool IsMateInThreeCachedWithin5Plies(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  // With 2 plies left the cached test still asks the register about 3 plies before it falls back
  // to a mate in one.
  if (board->m_usPliesLeft <= kThreePlies) return IsWhiteMateInTwoCached(board);
  return WithinPlies(board, kFivePlies, IsWhiteMateInThree);
}

bool IsShortMateWithin5Plies(TChessboard* board) {
  if (board->m_usPliesLeft <= 1) return IsWhiteMateInOne(board);
  if (board->m_usPliesLeft <= kThreePlies) return IsWhiteMateInTwo(board);
  return WithinPlies(board, kFivePlies, [](TChessboard* b) { return FindShortMateUpTo5Plies(b) != 0; });
}

bool IsShortMateWithin9Plies(TChessboard* board) {
  // From 6 to 9 plies the nine-ply search runs on the board itself, from 10 on a copy set to 9.
  if (board->m_usPliesLeft <= kFivePlies) return IsShortMateWithin5Plies(board);
  return WithinPlies(board, kNinePlies, [](TChessboard* b) { return FindShortMateUpTo9Plies(b) != 0; });
}

}  // namespace reply_checks
