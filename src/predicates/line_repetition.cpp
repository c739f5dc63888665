#include "predicates/line_repetition.h"

#include <cstring>

#include "board/line_rights.h"
#include "board/search_context.h"
#include "board/solve_control.h"

namespace {

// A move is irreversible when a pawn of either colour made it, or when it
// took a man (a pass takes nothing, whatever stood on the king's square).
bool IsReversibleMove(const TChessboard* board) {
  const TMove move = board->m_LastMove;
  if ((board->m_ucSquares[move.m_ucTo] & 0x3F) == KIND_PAWN) return false;
  return move.IsNull() || board->m_pParent->m_ucSquares[move.m_ucTo] == EMPTY;
}

bool ReachedReversibly(const TChessboard* board) { return board->m_pParent != nullptr && IsReversibleMove(board); }

bool SamePosition(const TChessboard* a, const TChessboard* b) {
  return std::memcmp(a->m_ucSquares, b->m_ucSquares, sizeof a->m_ucSquares) == 0 &&
         BlackCastlingRightsOfLine(a) == BlackCastlingRightsOfLine(b);
}

}  // namespace

std::uint8_t BlackCastlingRightsOfLine(const TChessboard* board) {
  const std::uint8_t rights = CastlingRightsFromHistory(board);
  return static_cast<std::uint8_t>(((rights & CASTLE_BLACK_LONG) != 0 ? 2 : 0) +
                                   ((rights & CASTLE_BLACK_SHORT) != 0 ? 1 : 0));
}

const TChessboard* FindRepeatedAncestor(const TChessboard* board) {
  // Four reversible moves up to the first board compared.
  const TChessboard* b = board;
  for (int i = 0; i < 4; ++i) {
    if (!ReachedReversibly(b)) return nullptr;
    b = b->m_pParent;
  }
  const TChessboard* earlier = b;
  // Two plies further up at a time, while the moves stay reversible.
  while (!SamePosition(board, earlier)) {
    if (!ReachedReversibly(earlier) || !ReachedReversibly(earlier->m_pParent)) return nullptr;
    earlier = earlier->m_pParent->m_pParent;
  }
  return earlier;
}

void ListRepetitionCandidates(const TChessboard* node, TRepetitionCandidates& out) {
  out.m_iCount = 0;
  out.m_bMore = false;
  // The child's own move aside, three reversible moves up to the first.
  const TChessboard* b = node;
  for (int i = 0; i < 3; ++i) {
    if (!ReachedReversibly(b)) return;
    b = b->m_pParent;
  }
  for (;;) {
    if (out.m_iCount == TRepetitionCandidates::kCapacity) {
      out.m_bMore = true;
      return;
    }
    out.m_pBoards[out.m_iCount++] = b;
    if (!ReachedReversibly(b) || !ReachedReversibly(b->m_pParent)) return;
    b = b->m_pParent->m_pParent;
  }
}

const TChessboard* FindRepeatedAncestorAmong(const TChessboard* child, const TRepetitionCandidates& candidates) {
  if (candidates.m_iCount == 0 || !ReachedReversibly(child)) return nullptr;
  for (int i = 0; i < candidates.m_iCount; ++i)
    if (SamePosition(child, candidates.m_pBoards[i])) return candidates.m_pBoards[i];
  if (!candidates.m_bMore) return nullptr;
  const TChessboard* earlier = candidates.m_pBoards[candidates.m_iCount - 1];
  for (;;) {
    if (!ReachedReversibly(earlier) || !ReachedReversibly(earlier->m_pParent)) return nullptr;
    earlier = earlier->m_pParent->m_pParent;
    if (SamePosition(child, earlier)) return earlier;
  }
}

bool RepeatsEarlierPosition(const TChessboard* board) {
  const TChessboard* earlier = FindRepeatedAncestor(board);
  if (earlier == nullptr) return false;
  // Step 5: the earlier board lies within the stipulation, the same side to move; outside a solve nothing bounds it.
  const TSolveControl* control = SolveControlOf(board);
  const int stipulated = control != nullptr ? control->m_nPlies : 255;
  const int plies = earlier->m_usPliesLeft;
  return plies != 0 && (plies & 1) == (board->m_usPliesLeft & 1) && plies <= stipulated;
}
