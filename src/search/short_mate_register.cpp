#include "search/short_mate_register.h"

#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "register/register_caller_protocol.h"
#include "register/temporary_register_hash.h"
#include "search/register_comparability.h"

namespace short_mate_register {

namespace {

constexpr std::uint16_t kMinStoredPlies = 3;

// A stop, or a request to reorder or take over, is aimed at this thread.
bool IsRequestPending(const TChessboard* board) {
  const TChessProblem* problem = board->m_pProblem;
  if (problem->m_nSearchStatus.load(std::memory_order_relaxed) <= SEARCH_PAUSE) return false;
  const std::int16_t target = problem->m_shStatusTarget.load(std::memory_order_relaxed);
  return target == TARGET_ALL_THREADS || target == board->m_pSearchContext->m_State->m_shSlotId;
}

// The thread has been told to leave.
bool IsLeavePending(const TChessboard* board) { return board->m_pSearchContext->m_State->m_ucPauseByte >= 2; }

}  // namespace

bool MayLookUp(const TChessboard* board) {
  return board->m_pProblem != nullptr && board->m_pSearchContext != nullptr &&
         board->m_usRootPlies > kShallowRootPlies && IsRegisterComparable(board);
}

bool MayStore(const TChessboard* board) {
  return board->m_usPliesLeft >= kMinStoredPlies && MayLookUp(board) && !IsRequestPending(board) &&
         !IsLeavePending(board);
}

std::uint8_t ProbeMainTable(TChessboard* board, std::uint16_t plies) {
  TAggregatedTemporaryChessboardRegister& reg = board->m_pProblem->m_TemporaryRegister;
  TOneColourMarker marker(board);
  return reg.Probe(plies, board->m_ucSquares, TemporaryRegisterHash(board->m_ucSquares));
}

std::uint8_t LookupWithHeuristics(TChessboard* board, std::uint16_t plies) {
  return LookupTemporaryRegister(board->m_pProblem->m_TemporaryRegister, board, plies);
}

void StoreVerdict(TChessboard* board, std::uint16_t plies, bool mate) {
  if (!MayStore(board)) return;
  StoreInTemporaryRegister(board->m_pProblem->m_TemporaryRegister, board, plies, mate);
}

}  // namespace short_mate_register
