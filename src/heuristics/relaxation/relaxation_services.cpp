/*
 * Supplies the material sums and small king and queen tests behind the relaxation's choices. The
 * sums come from the figure counters kept on the board, while the other tests scan squares or read
 * the stored checker.
 */
#include "heuristics/relaxation/relaxation_services.h"

#include <algorithm>

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/pass_first_predicates.h"

namespace {

// White men other than pawns (the king included) in the box of the given
// radius around the Black king.
std::uint8_t CountWhiteMenInBox(const TChessboard* board, int radius) {
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  std::uint8_t count = 0;
  // The box is cut at the board's edge: radius 4 around a1 gives 25 squares, around d4 the whole
  // board.
  for (int f = std::max(0, kf - radius); f <= std::min(7, kf + radius); ++f)
    for (int r = std::max(0, kr - radius); r <= std::min(7, kr + radius); ++r) {
      const TFigureCode code = board->m_ucSquares[SquareAt(f, r)];
      if (IsWhite(code) && code != WHITE_PAWN) ++count;
    }
  return count;
}

}  // namespace

int WhiteMaterial(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  // A queen, a rook and two pawns make 9 + 5 + 2 = 16; the king adds nothing.
  return 9 * c[FC_WHITE_QUEENS] + 5 * c[FC_WHITE_ROOKS] + 3 * (c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS]) +
         c[FC_WHITE_PAWNS];
}

int BlackMaterial(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return 9 * c[FC_BLACK_QUEENS] + 5 * c[FC_BLACK_ROOKS] + 3 * (c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS]) +
         c[FC_BLACK_PAWNS];
}

bool IsBlackKingOnEdge(const TChessboard* board) { return board->EdgeDistanceOfBlackKing() == 0; }

std::uint8_t CountWhiteMenWithinFourOfBlackKing(const TChessboard* board) { return CountWhiteMenInBox(board, 4); }

bool CanWhiteQueenMoveSafely(TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    if (board->m_ucSquares[s] != WHITE_QUEEN) continue;
    // With Black to move, a queen that gives check now does not count.
    if (!board->IsWhiteToMove() && (board->m_cBlackKingChecker == s || board->m_cBlackKingChecker == CHECKER_DOUBLE))
      continue;
    // One queen with a safe check settles it; a quiet safe move is not enough.
    if (CanWhiteManGiveSafeCheck(board, s)) return true;
  }
  return false;
}
