#include "search/position_repetition.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/search_context.h"

namespace {

// A line is never longer than the node stack and its overflow area.
constexpr int MAX_STEPS = (NODE_STACK_SIZE + OVERFLOW_SLOTS) / 2 + 1;

// The board's last move took a man: the square it went to was occupied
// before (a pass takes nothing).
bool LastMoveCaptured(const TChessboard* board, const TChessboard* before) {
  const TMove move = board->m_LastMove;
  return before->m_ucSquares[move.m_ucTo] != EMPTY && move.m_ucFrom != move.m_ucTo;
}

// The board matches the earlier position when every square holds the same
// code, or is empty now where a Black man stood then (captured since).
bool MatchesUpToCapturedBlackMen(const TChessboard* board, const TChessboard* earlier) {
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode now = board->m_ucSquares[square];
    const TFigureCode then = earlier->m_ucSquares[square];
    if (now == then) continue;
    if (now == EMPTY && IsBlack(then)) continue;
    return false;
  }
  return true;
}

}  // namespace

bool IsPositionRepeated(const TChessboard* board, int pairs) {
  // Step 1: a cycle needs the plies for its pairs, a parent and a White knight.
  const int played = static_cast<int>(board->m_usRootPlies) - static_cast<int>(board->m_usPliesLeft);
  if (played < 2 * pairs || board->m_pParent == nullptr || board->m_ucFigureCounts[FC_WHITE_KNIGHTS] == 0) {
    return false;
  }
  // Step 2: walk back a move pair at a time to a cycle of White checks (at least
  // one a knight's and one a capture) and Black moves that take nothing, which
  // returns to the position bar the Black men taken since.
  int captures = 0;
  int knightMoves = 0;
  const TChessboard* q = board;
  for (int steps = 1; steps <= MAX_STEPS; ++steps) {
    const TChessboard* r = q->m_pParent;
    if (r == nullptr) return false;
    // Black's moves of a cycle never capture.
    if (LastMoveCaptured(q, r)) return false;
    const TChessboard* a = r->m_pParent;
    if (a == nullptr) return false;
    // Every White move of a cycle gives check.
    if (r->m_cBlackKingChecker < 0) return false;
    if (LastMoveCaptured(r, a)) ++captures;
    if (r->m_ucSquares[r->m_LastMove.m_ucTo] == WHITE_KNIGHT) ++knightMoves;
    if (steps >= pairs && captures > 0 && knightMoves > 0 && MatchesUpToCapturedBlackMen(board, a)) return true;
    q = a;
  }
  return false;
}
