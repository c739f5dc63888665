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
#include "problem/chess_problem.h"

// Per root move: by from and to square, the worker (its index + 1) that
// searches the reply now; 0 none. Promotions of one pawn share a claim.
static_assert(std::tuple_size_v<TReplyClaimTable> == 64 * 64);

class TReplyClaim {
 public:
  // The claims of the node's root move when the node is the reply node of
  // a threaded root worker's root move; else none (every reply is searched
  // in its place).
  explicit TReplyClaim(const TChessboard* node) { Bind(node); }
  ~TReplyClaim() { Release(); }
  TReplyClaim(const TReplyClaim&) = delete;
  TReplyClaim& operator=(const TReplyClaim&) = delete;

  // Before the reply at index k of the node's list: the claim of the reply
  // before goes; the reply is claimed, or, when another worker searches it
  // and it was not left for last already, moved to the end of the list
  // (true: the loop takes the same index again).
  bool LeavesForLast(TMove* list, int count, int k);
  // The reply taken last is searched.
  void Release() {
    if (m_iHeld >= 0) ReleaseHeld();
  }

 private:
  void Bind(const TChessboard* node);
  void ReleaseHeld();
  // True when the reply is the caller's to search now: it claimed it, or
  // nobody else holds it. False: another worker searches it.
  bool Take(TMove reply);

  TReplyClaimTable* m_pTable = nullptr;
  std::uint8_t m_ucOwner = 0;
  int m_iHeld = -1;
  int m_iLeftForLast = 0;  // replies moved to the end, each once
};
