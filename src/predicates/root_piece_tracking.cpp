#include "predicates/root_piece_tracking.h"

#include "board/figure_codes.h"
#include "board/search_context.h"

namespace {

// Deep enough for any line the node stack can hold.
constexpr int MAX_LINE_LENGTH = NODE_STACK_SIZE + OVERFLOW_SLOTS + 1;

// Follows a man on `square` through one move played on `before`; 255 when
// the move takes it.
int FollowThroughMove(const TChessboard* before, TMove move, int square) {
  const int from = move.m_ucFrom, to = move.m_ucTo;
  if (from == to) return square;  // a pass
  const TFigureCode mover = before->m_ucSquares[from];
  if (from == square) return to;
  if (to == square) return NO_SQUARE;
  if (KindOf(mover) == KIND_KING && (to - from == 2 || from - to == 2)) {
    // Castling: the rook goes to the square the king crossed.
    const int rookFrom = to > from ? from + 3 : from - 4;
    if (square == rookFrom) return (from + to) / 2;
  }
  if (KindOf(mover) == KIND_PAWN && FileOf(from) != FileOf(to) && before->m_ucSquares[to] == EMPTY &&
      square == SquareAt(FileOf(to), RankOf(from)))
    return NO_SQUARE;  // taken en passant
  return square;
}

// The man on `square` followed through the moves of the line from the root
// to the board, the first `skipped` of them left out.
std::uint8_t FollowFromRoot(const TChessboard* board, int square, int skipped) {
  const TSearchContext* context = board->m_pSearchContext;
  const TChessboard* root = context != nullptr ? context->m_State->m_Line.m_pRootNode : nullptr;
  if (root == nullptr || board == root) return static_cast<std::uint8_t>(square);
  // The line from the board up to the root (or the first board without a parent).
  const TChessboard* line[MAX_LINE_LENGTH];
  int n = 0;
  for (const TChessboard* b = board; b != nullptr && b != root && n < MAX_LINE_LENGTH; b = b->m_pParent) line[n++] = b;
  int current = square;
  for (int i = n - 1 - skipped; i >= 0 && current != NO_SQUARE; --i) {
    const TChessboard* before = line[i]->m_pParent;
    if (before == nullptr) continue;  // the top of a line that does not reach the root
    current = FollowThroughMove(before, line[i]->m_LastMove, current);
  }
  return static_cast<std::uint8_t>(current);
}

}  // namespace

std::uint8_t CurrentSquareOfRootPiece(const TChessboard* board, int square) { return FollowFromRoot(board, square, 0); }

std::uint8_t CurrentSquareOfRootPieceAfterFirstMove(const TChessboard* board, int square) {
  return FollowFromRoot(board, square, 1);
}
