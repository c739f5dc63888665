#include "predicates/mate_threat_tests.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace {

constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;
constexpr std::uint16_t MATE_IN_THREE_PLIES = 5;
constexpr std::uint16_t EVERY_REPLY_MIN_PLIES = 3;

// Steps 1 to 3 of every test: the pass board, or null when the test is
// already decided (Black in check, no plies, or a mate in one after the
// pass, reported through mateInOne).
TChessboard* PassAndAskMateInOne(TChessboard* board, bool* mateInOne) {
  *mateInOne = false;
  if (board->m_cBlackKingChecker != CHECKER_NONE) return nullptr;
  TChessboard* pass = MakeBlackPassOnChildSlot(board);
  if (pass == nullptr) return nullptr;
  if (ShortMateHooks(pass).IsWhiteMateInOne(pass)) {
    *mateInOne = true;
    return nullptr;
  }
  return pass;
}

// After a Black pass: White's mate in one there, or what the hook asks of
// the pass board.
bool ThreatensAfterPass(TChessboard* board, bool (*TShortMateHooks::*ask)(TChessboard* board)) {
  bool mate;
  TChessboard* pass = PassAndAskMateInOne(board, &mate);
  return pass == nullptr ? mate : (ShortMateHooks(pass).*ask)(pass);
}

// The pass board, or with more plies than cap a copy of it in its own child
// slot with the plies capped; the copy stands in for the pass board, its
// parent the board before the pass.
TChessboard* CappedPass(TChessboard* before, TChessboard* pass, std::uint16_t cap) {
  if (pass->m_usPliesLeft <= cap) return pass;
  TChessboard* copy = ChildSlotOf(pass);
  *copy = *pass;
  copy->m_usPliesLeft = cap;
  copy->m_pParent = before;
  return copy;
}

}  // namespace

bool ThreatensMateInOne(TChessboard* board) {
  bool mate;
  PassAndAskMateInOne(board, &mate);
  return mate;
}

bool ThreatensMateInTwo(TChessboard* board) {
  bool mate;
  TChessboard* pass = PassAndAskMateInOne(board, &mate);
  if (pass == nullptr) return mate;
  if (pass->m_usPliesLeft <= 1) return false;
  TChessboard* capped = CappedPass(board, pass, MATE_IN_TWO_PLIES);
  return ShortMateHooks(capped).IsWhiteMateInTwo(capped);
}

bool ThreatensMateInThreeByCheck(TChessboard* board) {
  bool mate;
  TChessboard* pass = PassAndAskMateInOne(board, &mate);
  if (pass == nullptr) return mate;
  const std::uint16_t n = pass->m_usPliesLeft;
  if (n <= 1) return false;
  if (n <= MATE_IN_TWO_PLIES) return ShortMateHooks(pass).IsWhiteMateInTwo(pass);
  TChessboard* capped = CappedPass(board, pass, MATE_IN_THREE_PLIES);
  return ShortMateHooks(capped).IsWhiteMateInThreeByCheckOnSecondMove(capped);
}

bool ThreatensMateInTwoByChecks(TChessboard* board) {
  return ThreatensAfterPass(board, &TShortMateHooks::IsWhiteMateInTwoByChecks);
}

bool ThreatensMateInThree(TChessboard* board) {
  return ThreatensAfterPass(board, &TShortMateHooks::IsWhiteMateInThree);
}

bool ThreatensMateInFour(TChessboard* board) { return ThreatensAfterPass(board, &TShortMateHooks::IsWhiteMateInFour); }

bool ThreatensMateWithinNinePlies(TChessboard* board) {
  return ThreatensAfterPass(board, &TShortMateHooks::LookForQuickerMateSingleRun);
}

template <TThreatTest ThreatTest>
bool EveryReplyLeavesThreat(TChessboard* board) {
  if (board->m_usPliesLeft < EVERY_REPLY_MIN_PLIES) return false;
  return EveryBlackReplyPasses<TNoLegalReply::Passes>(
      board, [](TChessboard* reply) { return SomeWhiteMovePasses(reply, ThreatTest); });
}

template bool EveryReplyLeavesThreat<ThreatensMateInTwoByChecks>(TChessboard*);
template bool EveryReplyLeavesThreat<ThreatensMateInTwo>(TChessboard*);
template bool EveryReplyLeavesThreat<ThreatensMateInThreeByCheck>(TChessboard*);
template bool EveryReplyLeavesThreat<ThreatensMateInThree>(TChessboard*);
template bool EveryReplyLeavesThreat<ThreatensMateInFour>(TChessboard*);
template bool EveryReplyLeavesThreat<ThreatensMateWithinNinePlies>(TChessboard*);
