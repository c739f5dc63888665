#include "search/reply_claims.h"

#include <algorithm>

#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "register/temporary_register_hash.h"

namespace {

constexpr int kClaimMask = 64 * 64 - 1;

int SquaresIndex(TMove move) { return (move.m_ucFrom & 63) * 64 + (move.m_ucTo & 63); }

}  // namespace

void TReplyClaim::Bind(const TChessboard* node) {
  const int played = node->m_usRootPlies - node->m_usPliesLeft;
  if (played < 1 || (played > 1 && node->m_usPliesLeft < kDeepClaimPlies)) return;
  const TThreadControl& thread = node->m_pSearchContext->m_State->m_Thread;
  const std::uint8_t slot = thread.m_ucRootMoveSlot;
  if (slot == 0) return;
  const TChessProblem* problem = ProblemOf(node);
  TRootBoard* root = problem != nullptr ? GetRootBoard(const_cast<TChessProblem*>(problem)) : nullptr;
  if (root == nullptr || slot > root->m_vecReplyClaims.size() || !root->m_vecReplyClaims[slot - 1]) return;
  m_pTable = root->m_vecReplyClaims[slot - 1].get();
  m_ucOwner = static_cast<std::uint8_t>((thread.m_shSlotId & 0x7F) + 1);
  // Below a root move that fails, most Black nodes are refuted by their
  // first reply, and every White move after it must then be answered. A
  // worker that left that reply for another searched replies the
  // refutation makes moot; joining it, the workers spread over the White
  // moves below instead. The replies to the root move are no exception:
  // helpers that started elsewhere in that list proved mates against
  // replies the holder's refutation made moot.
  m_bJoinsFirst = !node->IsWhiteToMove();
  if (played > 1) {
    // The plies left keep a White and a Black node on one position apart;
    // the heuristics and the search mode keep apart searches whose answers
    // the register files under other keys, so that no worker waits for an
    // answer it cannot use. Never 0, which marks the replies to the root move.
    m_uNodeHash = (TemporaryRegisterHash(node->m_ucSquares) * 2654435761u) ^ (node->m_usPliesLeft * 40503u) ^
                  (static_cast<std::uint32_t>(node->m_iHeuristicsKey) * 2246822519u) ^
                  (node->m_ucSearchMode * 3266489917u);
    m_uNodeHash |= 1u << 31;
  }
}

int TReplyClaim::ClaimIndex(TMove move) const {
  if (m_uNodeHash == 0) return SquaresIndex(move);
  const std::uint32_t h = (m_uNodeHash ^ static_cast<std::uint32_t>(SquaresIndex(move))) * 2246822519u;
  return static_cast<int>(h >> 20) & kClaimMask;
}

bool TReplyClaim::LeavesForLast(TMove* list, int count, int k) {
  if (m_pTable == nullptr) return false;
  Release();
  if (k == 0 && m_bJoinsFirst) return false;
  if (k >= count - m_iLeftForLast || Take(list[k])) return false;
  std::rotate(list + k, list + k + 1, list + count);
  ++m_iLeftForLast;
  return true;
}

bool TReplyClaim::Take(TMove move) {
  const int i = ClaimIndex(move);
  std::uint8_t free = 0;
  if ((*m_pTable)[i].compare_exchange_strong(free, m_ucOwner, std::memory_order_acq_rel)) {
    m_iHeld = i;
    return true;
  }
  return free == m_ucOwner;
}

void TReplyClaim::ReleaseHeld() {
  std::uint8_t mine = m_ucOwner;
  (*m_pTable)[m_iHeld].compare_exchange_strong(mine, 0, std::memory_order_acq_rel);
  m_iHeld = -1;
}
