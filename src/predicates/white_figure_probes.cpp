/*
 * Both probes answer by reading the board, without generating moves. The shut-in test judges a
 * line piece by its first step in each direction and does not walk the ray. The knight probe looks
 * backwards from a target for a knight that could jump there. They share no state and can be
 * called in any order.
 */
#include "predicates/white_figure_probes.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"

namespace {

using board_geometry::IsEdgeSquare;

bool HoldsWhiteMan(const TChessboard* board, int f, int r) { return IsWhite(board->m_ucSquares[SquareAt(f, r)]); }

}  // namespace

bool IsWhiteFigureShutIn(TChessboard* board, int square) {
  const TFigureCode code = board->m_ucSquares[square];
  const int f = FileOf(square);
  const int r = RankOf(square);
  if (code == WHITE_KNIGHT) {
    const int cls = KnightMoveClassBySquare[square];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i)
      if (!IsWhite(board->m_ucSquares[square + KnightMoveOffsetsByClass[cls][i]])) return false;
    return true;
  }
  if ((code & KIND_ROOK) != 0) {
    for (const TStep& d : LINE_STEPS)
      if (OnBoard(f + d.df, r + d.dr) && !HoldsWhiteMan(board, f + d.df, r + d.dr)) return false;
    // A queen carries both kind bits, so only a plain rook is settled here; the queen must pass
    // the diagonal test as well.
    if ((code & KIND_BISHOP) == 0) return true;
  }
  if ((code & KIND_BISHOP) != 0) {
    const int blackKing = board->BlackKingSquare();
    for (const TStep& d : DIAGONAL_STEPS) {
      const int nf = f + d.df;
      const int nr = r + d.dr;
      if (!OnBoard(nf, nr) || HoldsWhiteMan(board, nf, nr)) continue;
      // Only an edge square next to the Black king that White cannot cover
      // without this figure keeps it shut in.
      if (!IsEdgeSquare(nf, nr) || KingDistance(SquareAt(nf, nr), blackKing) > 1) return false;
      if (IsSquareAttackedByWhiteVacating(board, nf, nr, square)) return false;
    }
  }
  return true;
}

bool CanWhiteKnightReachSquare(const TChessboard* board, int file, int rank) {
  if (board->m_ucFigureCounts[FC_WHITE_KNIGHTS] == 0) return false;
  const int target = SquareAt(file, rank);
  const int king = board->WhiteKingSquare();
  const int cls = KnightMoveClassBySquare[target];
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
    // Knight jumps run both ways, so the target's own jump table gives the squares a knight could
    // come from. Its class has to hold only jumps that stay on the board, as the sum is used
    // unchecked.
    const int s = target + KnightMoveOffsetsByClass[cls][i];
    if (board->m_ucSquares[s] != WHITE_KNIGHT) continue;
    // Alignment is the cheap test and goes first: a knight on no line with its king cannot be
    // pinned to him.
    if (board_geometry::AreAligned(s, king) && IsPinnedToWhiteKing(board, FileOf(s), RankOf(s))) continue;
    return true;
  }
  return false;
}
