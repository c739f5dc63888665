/*
 * Answers short White mates from the temporary register first and searches only when the register
 * has no verdict. MayProbe gates both register reads, and with no plies left neither function
 * probes or searches. IsWhiteMateInTwoByCheck tries the checking moves in child slots and stores a
 * mate it finds, while ProbeRegisterOrShortMate hands the board, or a shortened copy, to the
 * mate-in-one and mate-in-two solvers.
 */
#include "search/short_mate_probes.h"

#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint16_t kMateInTwoPlies = 3;
constexpr int kShortestSearchingLimit = 6;
constexpr std::uint8_t kKnownMate = 1, kKnownNoMate = 0, kNotKnown = 254;

// Outside a quicker-mate probe that grants extra moves, boards of 2 plies
// or fewer are neither probed nor stored.
bool MayProbe(const TChessboard* board) {
  const TSearchStatePlain& st = board->m_pSearchContext->m_State.m_Plain;
  const bool deepEnough = board->m_usPliesLeft >= kMateInTwoPlies || (st.m_Counters.m_ucQuickerMateNesting != 0 &&
                                                                      st.m_Counters.m_usQuickerMateRegisterMoves != 0);
  return deepEnough && short_mate_register::MayLookUp(board);
}

}  // namespace

bool IsWhiteMateInTwoByCheck(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;
  if (MayProbe(board)) {
    // The question is capped at 3 plies: a board with 7 left asks about 3, one with 2 left asks
    // about 2.
    const std::uint8_t known =
        short_mate_register::ProbeMainTable(board, plies < kMateInTwoPlies ? plies : kMateInTwoPlies);
    if (known == kKnownMate) return true;
    if (known == kKnownNoMate) return false;
  }
  TMove checks[MAX_MOVES];
  const int count = GenerateWhiteCheckingMoves(board, checks);
  for (int i = 0; i < count; ++i) {
    // Each check needs a fresh copy, because the previous one was played out in the child slot.
    TChessboard* child = CopyIntoChildSlot(board);
    // The candidates may hold moves that turn out not to check.
    if (MakeWhiteMove(child, checks[i]) == MAKE_MOVE_REFUSED || child->m_cBlackKingChecker < 0) continue;
    if (EveryBlackReplyAllowsMateInOne(child)) {
      // No depth test is needed here, since StoreVerdict drops the verdict for boards under 3
      // plies.
      short_mate_register::StoreVerdict(board, kMateInTwoPlies, true);
      return true;
    }
  }
  return false;
}

std::uint8_t ProbeRegisterOrShortMate(TChessboard* board, int limit) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return kNotKnown;
  if (MayProbe(board)) {
    const std::uint8_t known = short_mate_register::ProbeMainTable(board, plies);
    if (known == kKnownMate || known == kKnownNoMate) return known;
  }
  // A limit of 5 still gets register answers but starts no search.
  if (limit < kShortestSearchingLimit) return kNotKnown;
  if (plies == 1) return IsWhiteMateInOne(board) ? kKnownMate : kNotKnown;
  if (plies <= kMateInTwoPlies) return IsWhiteMateInTwo(board) ? kKnownMate : kNotKnown;
  // A copy cut to 3 plies that keeps the line (for the register's
  // comparability and the castling rights).
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  // The copy stands in the board's place under the same parent, not below it as a child.
  copy->m_pParent = board->m_pParent;
  // With 8 plies left, a mate found in 3 also holds within 8, but a miss leaves the longer mates
  // open.
  copy->m_usPliesLeft = kMateInTwoPlies;
  return IsWhiteMateInTwo(copy) ? kKnownMate : kNotKnown;
}
