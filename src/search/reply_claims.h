#pragma once
// The moves below a root move that its workers search now. Several workers
// of the threaded root may search one root move (the worker that holds it
// and its helpers); each claims a move while it searches it, and a worker
// that meets a move another has claimed leaves it for the end of its list,
// by when the other's answer stands in the register. The Black replies to
// the root move are claimed by their squares; deeper, the moves of a node
// with enough plies left (White's and Black's alike) are claimed by the
// node's position and the move's squares, so that the workers of one root
// move spread over the tree at every open level, not only at its top. The
// claims only reorder: every move is still searched or found answered, and
// a claim that two entries share by chance only moves a move back once.

#include <array>
#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"

// Per root move: by claim index, the worker (its index + 1) that searches
// the move now; 0 none. Promotions of one pawn share a claim.
static_assert(std::tuple_size_v<TReplyClaimTable> == 64 * 64);

// Nodes below the replies to the root move with fewer plies left than this
// claim nothing: their subtrees end before a claim would pay for itself.
inline constexpr std::uint16_t kDeepClaimPlies = 6;

class TReplyClaim {
 public:
  // The claims of the node's root move when the node is a reply node of a
  // threaded root worker's root move, or a deeper node with at least
  // kDeepClaimPlies left on such a line; else none (every move is searched
  // in its place). A null node: none either.
  explicit TReplyClaim(const TChessboard* node) {
    if (node != nullptr) Bind(node);
  }
  ~TReplyClaim() { Release(); }
  TReplyClaim(const TReplyClaim&) = delete;
  TReplyClaim& operator=(const TReplyClaim&) = delete;

  // Whether a deeper node may have claims at all: read before a claim is
  // made, so that a node of a serial solve pays one comparison for it.
  static bool MayApplyDeep(const TChessboard* node) {
    return node->m_usPliesLeft >= kDeepClaimPlies && node->m_usRootPlies - node->m_usPliesLeft > 1 &&
           node->m_pSearchContext->m_State->m_Thread.m_ucRootMoveSlot != 0;
  }
  bool Applies() const { return m_pTable != nullptr; }

  // Before the move at index k of the node's list: the claim of the move
  // before goes; the move is claimed, or, when another worker searches it
  // and it was not left for last already, moved to the end of the list
  // (true: the loop takes the same index again). A Black node's first
  // reply is never left (see Bind).
  bool LeavesForLast(TMove* list, int count, int k);
  // The move taken last is searched; a new batch of moves starts with none
  // left for last.
  void Release() {
    if (m_iHeld >= 0) ReleaseHeld();
  }
  void StartBatch() {
    Release();
    m_iLeftForLast = 0;
  }

 private:
  void Bind(const TChessboard* node);
  void ReleaseHeld();
  // True when the move is the caller's to search now: it claimed it, or
  // nobody else holds it. False: another worker searches it.
  bool Take(TMove move);
  int ClaimIndex(TMove move) const;

  TReplyClaimTable* m_pTable = nullptr;
  std::uint32_t m_uNodeHash = 0;  // 0 for the replies to the root move
  std::uint8_t m_ucOwner = 0;
  int m_iHeld = -1;
  int m_iLeftForLast = 0;  // moves moved to the end, each once
  bool m_bJoinsFirst = false;
};
