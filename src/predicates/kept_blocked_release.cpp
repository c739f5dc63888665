#include "predicates/kept_blocked_release.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/search_context.h"

namespace {

using board_geometry::Abs;
using board_geometry::IsWalkClear;
using board_geometry::Sign;

constexpr std::uint8_t FREE_SLOT = 0xFF;
// A figure with two ways out is free whatever the move does.
constexpr int WAYS_OUT_OF_FREE_FIGURE = 2;

bool IsEmptyOnBoard(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) && board->m_ucSquares[SquareAt(file, rank)] == EMPTY;
}

// Directions in which both the neighbour and the square after it are empty.
int CountSliderWaysOut(const TChessboard* board, int square, bool diagonals, bool lines) {
  int ways = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool diagonal = df != 0 && dr != 0;
      if ((diagonal && !diagonals) || (!diagonal && !lines)) continue;
      const int f = FileOf(square), r = RankOf(square);
      if (IsEmptyOnBoard(board, f + df, r + dr) && IsEmptyOnBoard(board, f + 2 * df, r + 2 * dr)) ++ways;
    }
  return ways;
}

int CountKnightWaysOut(const TChessboard* board, int square) {
  const int cls = KnightMoveClassBySquare[square];
  int ways = 0;
  for (int i = 0; i < KnightMoveCountByClass[cls]; ++i)
    if (board->m_ucSquares[square + KnightMoveOffsetsByClass[cls][i]] < BLACK) ++ways;
  return ways;
}

// -1 for codes that get no count (kings, pawns).
int CountWaysOut(const TChessboard* board, int square) {
  switch (board->m_ucSquares[square]) {
    case BLACK_BISHOP:
      return CountSliderWaysOut(board, square, true, false);
    case BLACK_ROOK:
      return CountSliderWaysOut(board, square, false, true);
    case BLACK_QUEEN:
      return CountSliderWaysOut(board, square, true, true);
    case BLACK_KNIGHT:
      return CountKnightWaysOut(board, square);
    default:
      return -1;
  }
}

using board_geometry::OnOneDiagonal;
using board_geometry::OnOneFileOrRank;

// The move leaves F's line through S in a direction that opens it: the
// target lies farther from F than S in file or in rank.
bool TargetGoesBeyond(int figure, int from, int to) {
  return Abs(FileOf(to) - FileOf(figure)) > Abs(FileOf(from) - FileOf(figure)) ||
         Abs(RankOf(to) - RankOf(figure)) > Abs(RankOf(from) - RankOf(figure));
}

// The square beyond S seen from L decides between 1 and 2.
std::uint8_t ClosingTest(const TChessboard* board, int listed, int from) {
  const int xf = 2 * FileOf(from) - FileOf(listed);
  const int xr = 2 * RankOf(from) - RankOf(listed);
  if (!OnBoard(xf, xr)) return RELEASE_BLOCKED;
  if (board->m_ucSquares[SquareAt(xf, xr)] >= BLACK) return RELEASE_BLOCKED;
  return RELEASE_FREE;
}

}  // namespace

std::uint8_t DoesMoveUnblockListedFigure(const TChessboard* board, int from, int to) {
  const TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  const bool effective = state.m_HeuristicLine.m_Unwritten.m_bKeptBlockedEffective;
  for (int i = 0; i < state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount && i < 8; ++i) {
    // Step 1: the figure's square (in effective mode where it stands now, a freed slot skipped); the mover is not one.
    const int listed = state.m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedListedSquares[i];
    int figure = listed;
    if (effective) {
      if (board->m_ucKeptBlockedSquares[i] == FREE_SLOT) continue;
      figure = board->m_ucKeptBlockedSquares[i];
    }
    if (figure == from) continue;
    // Step 2: a figure with two ways out is free anyway.
    const TFigureCode code = board->m_ucSquares[figure];
    if (CountWaysOut(board, figure) >= WAYS_OUT_OF_FREE_FIGURE) continue;
    // Step 3: a knight is released when the mover leaves one of its jump squares.
    if (code == BLACK_KNIGHT) {
      if ((FileOf(from) - FileOf(listed)) * (RankOf(from) - RankOf(listed)) == 2 ||
          (FileOf(from) - FileOf(listed)) * (RankOf(from) - RankOf(listed)) == -2)
        return RELEASE_FREE;
      continue;
    }
    // Step 4: the mover's king distance from the listed square.
    const int distance = KingDistance(from, listed);
    // Step 5: a figure that has moved is released when the mover, within two squares, opens its line by going beyond.
    if (effective && figure != listed) {
      if (distance > 2) continue;
      if (code & KIND_BISHOP) {
        if (OnOneDiagonal(figure, from) && IsWalkClear(board, figure, from) && TargetGoesBeyond(figure, from, to))
          return RELEASE_FREE;
      }
      if (code & KIND_ROOK) {
        if (!OnOneFileOrRank(figure, from)) continue;
        if (IsWalkClear(board, figure, from) && TargetGoesBeyond(figure, from, to)) return RELEASE_FREE;
      }
      continue;
    }
    // Step 6: a neighbour on the figure's line leaving it, or (effective) a man two squares away past an empty middle.
    if (distance <= 1) {
      const int difference = Abs(listed - from);
      const bool diagonalNeighbour = difference == 7 || difference == 9;
      if (code == BLACK_QUEEN || (code == BLACK_ROOK && !diagonalNeighbour) ||
          (code == BLACK_BISHOP && diagonalNeighbour))
        return ClosingTest(board, listed, from);
      continue;
    }
    if (effective && distance == 2) {
      const int middle = (listed + from) / 2;
      if ((code & KIND_BISHOP) && OnOneDiagonal(listed, from) && board->m_ucSquares[middle] == EMPTY && to != middle)
        return RELEASE_FREE;
      if ((code & KIND_ROOK) && OnOneFileOrRank(listed, from) && board->m_ucSquares[middle] == EMPTY && to != middle)
        return RELEASE_FREE;
    }
  }
  // Step 7: no listed figure released.
  return RELEASE_NONE;
}
