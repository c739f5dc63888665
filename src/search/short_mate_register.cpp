/*
 * Guards and performs the short solvers' access to the problem's temporary register. MayLookUp is
 * the base test that MayProbeShortMate and MayStore narrow further. The two reading functions
 * dereference the register unchecked, so a caller must pass one of these tests first, whereas
 * StoreVerdict runs MayStore itself.
 */
#include "search/short_mate_register.h"

#include "board/register_comparability.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "search/solve_state.h"

namespace short_mate_register {

namespace {

constexpr std::uint16_t kMinStoredPlies = 3;

}  // namespace

bool MayLookUp(const TChessboard* board) {
  // A problem without a temporary register (none made for the solve) knows
  // nothing and keeps nothing.
  return ProblemOf(board) != nullptr && FindTemporaryRegister(ProblemOf(board)) != nullptr &&
         board->m_pSearchContext != nullptr && board->m_usRootPlies > kShallowRootPlies && IsRegisterComparable(board);
}

bool MayProbeShortMate(const TChessboard* board) {
  const TProbeCounters& counters = board->m_pSearchContext->m_State->m_Counters;
  // A board with 2 plies passes only when both counters are nonzero.
  const bool deepEnough = board->m_usPliesLeft >= kMinStoredPlies ||
                          (counters.m_ucQuickerMateNesting != 0 && counters.m_usQuickerMateRegisterMoves != 0);
  return deepEnough && MayLookUp(board);
}

bool MayStore(const TChessboard* board) {
  // Quicker-mate probes get no exception here: their 2-ply boards may be looked up but not stored.
  return board->m_usPliesLeft >= kMinStoredPlies && MayLookUp(board) && !IsStorePaused(board);
}

std::uint8_t ProbeMainTable(TChessboard* board, std::uint16_t plies) {
  return ProbeTemporaryRegisterMainTable(*ProblemOf(board)->m_TemporaryRegister, board, plies);
}

std::uint8_t LookupWithHeuristics(TChessboard* board, std::uint16_t plies) {
  return LookupTemporaryRegister(*ProblemOf(board)->m_TemporaryRegister, board, plies);
}

void StoreVerdict(TChessboard* board, std::uint16_t plies, bool mate) {
  // The depth tested is the board's own, not the plies argument.
  if (!MayStore(board)) return;
  StoreInTemporaryRegister(*ProblemOf(board)->m_TemporaryRegister, board, plies, mate);
}

}  // namespace short_mate_register
