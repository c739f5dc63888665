#include "search/reply_claims.h"

#include "board/search_context.h"
#include "problem/chess_problem.h"

namespace {

int MoveIndex(TMove move) { return (move.m_ucFrom & 63) * 64 + (move.m_ucTo & 63); }

}  // namespace

void TReplyClaim::Bind(const TChessboard* node) {
  const TSearchContext* context = node->m_pSearchContext;
  const int played = node->m_usRootPlies - node->m_usPliesLeft;
  if (played != 1 && played != kDeepClaimPlayed) return;
  const TThreadControl& thread = context->m_State->m_Thread;
  const std::uint8_t slot = thread.m_ucRootMoveSlot;
  if (slot == 0) return;
  const TChessProblem* problem = ProblemOf(node);
  TRootBoard* root = problem != nullptr ? GetRootBoard(const_cast<TChessProblem*>(problem)) : nullptr;
  if (root == nullptr || slot > root->m_vecReplyClaims.size() || !root->m_vecReplyClaims[slot - 1]) return;
  m_pTable = root->m_vecReplyClaims[slot - 1].get();
  // Deeper, the node is told by the two moves that led to it from the
  // root move's replies.
  if (played == kDeepClaimPlayed && node->m_pParent != nullptr)
    m_uLine = (static_cast<std::uint32_t>(MoveIndex(node->m_pParent->m_LastMove)) << 12 |
               static_cast<std::uint32_t>(MoveIndex(node->m_LastMove))) *
                  0x9E3779B1u |
              1u;
  m_ucOwner = static_cast<std::uint8_t>((thread.m_shSlotId & 0x7F) + 1);
}

int TReplyClaim::Index(TMove reply) const {
  const int move = MoveIndex(reply);
  if (m_uLine == 0) return move;
  const std::uint32_t mixed = (m_uLine ^ static_cast<std::uint32_t>(move)) * 0x85EBCA6Bu;
  return kMoveClaims + static_cast<int>((mixed >> 20) & (kMoveClaims - 1));
}

bool TReplyClaim::Take(TMove reply) {
  const int i = Index(reply);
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
