#include "predicates/white_figure_probes.h"

#include "board/square_attacks.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/knight_tables.h"
#include "board/pins_and_exposure.h"

namespace {

bool IsEdgeSquare(int f, int r) { return f == 0 || f == 7 || r == 0 || r == 7; }

bool HoldsWhiteMan(const TChessboard* board, int f, int r) { return IsWhite(board->m_ucSquares[SquareAt(f, r)]); }

}  // namespace

bool IsSquareBackedByBlackFigure(const TChessboard* board, int file, int rank) {
  TAttackerList list;
  const int n = ListUnpinnedBlackAttackersWithKing(board, file, rank, list);
  for (int i = 0; i < n; ++i) {
    const int s = list[i] & ATTACKER_SQUARE_MASK;
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_KING) continue;
    if (KindOf(code) != KIND_PAWN) return true;
    // A pawn guards up the board; the chain ends at the last rank.
    if (IsSquareBackedByBlackFigure(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}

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
    constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kSteps)
      if (OnBoard(f + d[0], r + d[1]) && !HoldsWhiteMan(board, f + d[0], r + d[1])) return false;
    if ((code & KIND_BISHOP) == 0) return true;
  }
  if ((code & KIND_BISHOP) != 0) {
    constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    const int blackKing = board->BlackKingSquare();
    for (const auto& d : kSteps) {
      const int nf = f + d[0];
      const int nr = r + d[1];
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
    const int s = target + KnightMoveOffsetsByClass[cls][i];
    if (board->m_ucSquares[s] != WHITE_KNIGHT) continue;
    if (board_geometry::AreAligned(s, king) && IsPinnedToWhiteKing(board, FileOf(s), RankOf(s))) continue;
    return true;
  }
  return false;
}
