/*
 * Answers two yes-or-no questions about a position: whether White's activity far outweighs Black's
 * around the Black king, and whether White mates in three once an advanced Black pawn is gone. The
 * first compares two point scores, in which figures earn points for the squares they reach and
 * kings and White pawns enter by terms of their own. The second uses no scores: it edits the board
 * in place, asks the mate search, then restores the board.
 */
#include "heuristics/choice/activity_balance.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "heuristics/common/king_zone_counts.h"
#include "search/mate_in_three_four.h"

namespace {

constexpr int kRookLines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kJumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kMateProbeMinPlies = 14;

bool IsNextToBlackKing(const TChessboard* board, int file, int rank) {
  return KingDistance(SquareAt(file, rank), board->BlackKingSquare()) == 1;
}

// The ray stops after its first man, so that man's square still counts. With a White rook on a1
// and the Black king on a4, the upward ray gives 1 for a2, 2 for a3 and 1 for a4, which is 4.
std::uint16_t ScoreRays(const TChessboard* board, int file, int rank, const int (*rays)[2], TFigureCode side) {
  std::uint16_t score = 0;
  for (int i = 0; i < 4; ++i)
    for (int f = file + rays[i][0], r = rank + rays[i][1]; OnBoard(f, r); f += rays[i][0], r += rays[i][1]) {
      const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
      if ((c & side) == 0) ++score;
      // Added even where the side's own man stands; the king's own square is at distance 0 and
      // gets no bonus.
      if (IsNextToBlackKing(board, f, r)) ++score;
      if (c != EMPTY) break;
    }
  return score;
}

std::uint16_t ScoreKnight(const TChessboard* board, int file, int rank, TFigureCode side) {
  std::uint16_t score = 0;
  for (const auto& j : kJumps) {
    const int f = file + j[0], r = rank + j[1];
    if (!OnBoard(f, r)) continue;
    if ((board->m_ucSquares[SquareAt(f, r)] & side) == 0) ++score;
    if (IsNextToBlackKing(board, f, r)) ++score;
  }
  return score;
}

std::uint16_t ScoreFigure(const TChessboard* board, int s, TFigureCode side) {
  const int f = FileOf(s), r = RankOf(s);
  switch (KindOf(board->m_ucSquares[s])) {
    case KIND_BISHOP:
      return ScoreRays(board, f, r, kDiagonals, side);
    case KIND_ROOK:
      return ScoreRays(board, f, r, kRookLines, side);
    case KIND_QUEEN:
      return ScoreRays(board, f, r, kDiagonals, side) + ScoreRays(board, f, r, kRookLines, side);
    case KIND_KNIGHT:
      return ScoreKnight(board, f, r, side);
    // Pawns and kings score nothing here; the two activity totals deal with them separately.
    default:
      return 0;
  }
}

}  // namespace

// The start square is never read, so the figure need not stand there.
std::uint16_t ScoreWhiteRookLines(const TChessboard* board, int file, int rank) {
  return ScoreRays(board, file, rank, kRookLines, WHITE);
}
std::uint16_t ScoreWhiteBishopDiagonals(const TChessboard* board, int file, int rank) {
  return ScoreRays(board, file, rank, kDiagonals, WHITE);
}
std::uint16_t ScoreBlackRookLines(const TChessboard* board, int file, int rank) {
  return ScoreRays(board, file, rank, kRookLines, BLACK);
}
std::uint16_t ScoreBlackBishopDiagonals(const TChessboard* board, int file, int rank) {
  return ScoreRays(board, file, rank, kDiagonals, BLACK);
}

std::uint16_t ScoreWhiteActivityNearBlackKing(const TChessboard* board) {
  std::uint16_t score = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    if (!IsWhite(c)) continue;
    // Nearness counts for the king instead of reach: two steps away gives 5, seven steps gives 0.
    if (c == WHITE_KING)
      score += static_cast<std::uint16_t>(7 - KingDistance(s, board->BlackKingSquare()));
    else
      score += ScoreFigure(board, s, WHITE);
  }
  return static_cast<std::uint16_t>(score + CountWhitePawnsWithinTwoOfBlackKing(board));
}

std::uint16_t ScoreBlackActivityNearBlackKing(TChessboard* board) {
  std::uint16_t score = 0;
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  // With the king on its last rank and a White pawn directly below it, its flights are left out of
  // Black's score.
  const bool pawnBelow = kr == 7 && board->m_ucSquares[SquareAt(kf, 6)] == WHITE_PAWN;
  if (!pawnBelow) score += CountBlackKingFlightsKingLifted(board);
  for (const int s : board_geometry::kAllSquares)
    if (IsBlack(board->m_ucSquares[s]) && board->m_ucSquares[s] != BLACK_KING) score += ScoreFigure(board, s, BLACK);
  return score;
}

bool DoesWhiteActivityDominate(TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  const int heavy = n[FC_WHITE_QUEENS] + n[FC_WHITE_ROOKS];
  const bool blackHeavy = n[FC_BLACK_QUEENS] + n[FC_BLACK_ROOKS] != 0;
  // Decided by material alone, before any scoring.
  if (heavy >= 3 && !blackHeavy) return true;
  const auto w = static_cast<std::int16_t>(ScoreWhiteActivityNearBlackKing(board));
  const auto b = static_cast<std::int16_t>(ScoreBlackActivityNearBlackKing(board));
  const int kf = board->m_cBlackKingFile, kr = board->m_cBlackKingRank;
  const bool onEdge = std::min({kf, 7 - kf, kr, 7 - kr}) == 0;
  const bool edgeRoute = w >= 4 * b && heavy >= 2 && !blackHeavy && onEdge;
  // White needs five times Black's score, or four times on the edge route. With w = 24 and b = 6
  // only the edge route passes, since 24 is below 30.
  if (!edgeRoute && w < 5 * b) return false;
  // When b is 0 every w meets the ratio, so this floor still demands 21 points and three figures.
  return w > 20 && heavy + n[FC_WHITE_BISHOPS] + n[FC_WHITE_KNIGHTS] > 2;
}

bool IsWhiteMateInThreeWithoutPromotingBlackPawn(TChessboard* board) {
  if (board->m_usPliesLeft < kMateProbeMinPlies) return false;
  int pawn = -1;
  // Squares run rank by rank from the bottom, so the first pawn found is the furthest advanced.
  for (int s = 0; s < 64 && pawn < 0; ++s)
    if (IsBlackPawnCode(board->m_ucSquares[s])) pawn = s;
  if (pawn < 0 || RankOf(pawn) != 1 || KingDistance(pawn, board->BlackKingSquare()) <= 2) return false;
  // Black pawns further back are allowed; a second one on this rank ends the test.
  for (int f = 0; f < 8; ++f)
    if (f != FileOf(pawn) && IsBlackPawnCode(board->m_ucSquares[SquareAt(f, 1)])) return false;
  // A full copy, because the recomputation below changes more than the pawn's square.
  const TChessboard saved = *board;
  board->m_ucSquares[pawn] = EMPTY;
  bool mate = false;
  // Lifting the pawn can open a line onto the Black king; a position with Black already in check
  // is not searched for White's mate.
  if (RecomputeChessboardSummary(board, false) && board->m_cBlackKingChecker == CHECKER_NONE)
    mate = IsWhiteMateInThree(board);
  *board = saved;
  return mate;
}
