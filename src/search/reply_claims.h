#pragma once
// The replies to a root move that its workers search now. Several workers
// of the threaded root may search one root move (the worker that holds it
// and its helpers); each claims a reply to the move while it searches it,
// and a worker that meets a reply another has claimed leaves it for the
// end of its list, by when the other's answer stands in the register. The
// claims only reorder: every reply is still searched or found answered.

#include <array>
#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"

// Per root move: by from and to square, the worker (its index + 1) that
// searches the reply now; 0 none. Promotions of one pawn share a claim.
// The second half holds the claims of the reply nodes two plies deeper, by
// a hash of the line: two lines that share a claim only reorder more.
inline constexpr int kMoveClaims = 64 * 64;
static_assert(std::tuple_size_v<TReplyClaimTable> == 2 * kMoveClaims);
// How deep (plies from the root) the second reply nodes lie.
inline constexpr int kDeepClaimPlayed = 3;

class TReplyClaim {
 public:
  // The claims of the node's root move when the node is a reply node of a
  // threaded root worker's root move (one or three plies from the root);
  // else none (every reply is searched in its place).
  explicit TReplyClaim(const TChessboard* node) {
    if (node->m_pSearchContext->m_State->m_Thread.m_ucRootMoveSlot != 0) [[unlikely]]
      Bind(node);
  }
  ~TReplyClaim() { Release(); }
  TReplyClaim(const TReplyClaim&) = delete;
  TReplyClaim& operator=(const TReplyClaim&) = delete;
  bool Applies() const { return m_pTable != nullptr; }
  // True when the reply is the caller's to search now: it claimed it, or
  // nobody else holds it. False: another worker searches it.
  bool Take(TMove reply);
  // The reply taken last is searched.
  void Release() {
    if (m_iHeld >= 0) ReleaseHeld();
  }

 private:
  void Bind(const TChessboard* node);
  void ReleaseHeld();
  int Index(TMove reply) const;

  TReplyClaimTable* m_pTable = nullptr;
  std::uint32_t m_uLine = 0;  // 0 at the root move's own replies
  std::uint8_t m_ucOwner = 0;
  int m_iHeld = -1;
};
