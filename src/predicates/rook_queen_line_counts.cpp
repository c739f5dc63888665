/*
 * Counts the directions in which a White rook or queen on a given square could move on. Each
 * counter unpacks the excluded direction, tries the remaining steps, and asks a per-line test that
 * looks at the neighbouring square and then beyond it. Both line tests share one rule for a White
 * man on the neighbouring square. The board is changed only by scoped lifts of the starting
 * square.
 */
#include "predicates/rook_queen_line_counts.h"
#include "board/square_lift.h"

#include "board/attacker_lists.h"
#include "board/figure_codes.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/en_prise.h"

namespace {

struct TDirection {
  int fileStep, rankStep;
};

// The signed casts restore negative steps: 0xFF01 gives file step 1 and rank step -1.
TDirection UnpackDirection(std::uint16_t packed) {
  return {static_cast<std::int8_t>(packed & 0xFF), static_cast<std::int8_t>(packed >> 8)};
}

// Step 3: a White man next to X that the piece would have to pass.
bool IsNeighbourManInTheWay(TChessboard* board, int square, int file, int rank) {
  if (IsSquareCoveredByWhitePawn(board, file, rank)) return true;
  // With the starting square emptied, its man neither attacks the neighbour nor blocks a line to
  // it.
  TSquareLift lift(board, square);
  if (!IsSquareAttackedByWhiteScanning(board, file, rank)) return false;
  TAttackerList attackers;
  // A covered neighbour is in the way only when no unpinned Black man attacks it.
  return ListUnpinnedBlackAttackersWithKing(board, file, rank, attackers) == 0;
}

bool RookLineCounts(TChessboard* board, int square, TDirection dir) {
  const int af = FileOf(square) + dir.fileStep, ar = RankOf(square) + dir.rankStep;
  if (!OnBoard(af, ar)) return false;
  const TFigureCode a = board->m_ucSquares[SquareAt(af, ar)];
  if (IsBlack(a)) return false;
  if (a != EMPTY) {
    if (a >= WHITE_ROOK) return true;  // rook, queen or knight
    if (IsNeighbourManInTheWay(board, square, af, ar)) return false;
  }
  const int bf = af + dir.fileStep, br = ar + dir.rankStep;
  // A line needs two squares on the board: from file 6 stepping +1, the second would be file 8, so
  // it fails.
  return OnBoard(bf, br) && !IsBlack(board->m_ucSquares[SquareAt(bf, br)]);
}

bool QueenLineCounts(TChessboard* board, int square, TDirection dir) {
  int f = FileOf(square) + dir.fileStep, r = RankOf(square) + dir.rankStep;
  if (!OnBoard(f, r)) return false;
  const TFigureCode a = board->m_ucSquares[SquareAt(f, r)];
  if (IsBlack(a)) return false;
  if (a == WHITE_QUEEN) return true;
  if (a != EMPTY && IsNeighbourManInTheWay(board, square, f, r)) return false;
  for (;;) {
    f += dir.fileStep;
    r += dir.rankStep;
    if (!OnBoard(f, r)) return false;
    const TFigureCode b = board->m_ucSquares[SquareAt(f, r)];
    if (IsBlack(b)) return false;
    if (b == WHITE_QUEEN) return true;
    {
      TSquareLift lift(board, square);
      if (!IsSquareAttackedByWhiteScanning(board, f, r)) return true;
      // A square White covers still counts if Black attacks it and no White attacker is cheaper
      // than a queen.
      if (IsSquareAttackedByBlackWithoutKing(board, f, r) && CheapestWhiteAttackerCode(board, f, r) == WHITE_QUEEN)
        return true;
    }
    // A White man's square may itself pass the test above, but the walk cannot go beyond it.
    if (b != EMPTY) return false;
  }
}

}  // namespace

std::uint8_t CountRookLinesFromSquare(TChessboard* board, int square, std::uint16_t excluded) {
  const TDirection skip = UnpackDirection(excluded);
  std::uint8_t count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0) == (dr == 0)) continue;  // orthogonal directions only
      if (df == skip.fileStep && dr == skip.rankStep) continue;
      if (RookLineCounts(board, square, {df, dr})) ++count;
    }
  return count;
}

std::uint8_t CountQueenLinesFromSquare(TChessboard* board, int square, std::uint16_t excluded) {
  // An excluded value of 0 unpacks to no step, so all eight directions are tried.
  const TDirection skip = UnpackDirection(excluded);
  std::uint8_t count = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      if ((df == skip.fileStep && dr == skip.rankStep) || (df == -skip.fileStep && dr == -skip.rankStep)) continue;
      if (QueenLineCounts(board, square, {df, dr})) ++count;
    }
  return count;
}
