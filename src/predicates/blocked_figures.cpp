#include "predicates/blocked_figures.h"

#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/square_attacks.h"

namespace {

// West, east, south, north; then south-west, north-west, south-east, north-east.

template <typename Held>
bool AllNeighboursHeld(int file, int rank, const TStep (&steps)[4], Held held) {
  for (const TStep& d : steps) {
    const int f = file + d.df, r = rank + d.dr;
    if (OnBoard(f, r) && !held(SquareAt(f, r))) return false;
  }
  return true;
}

template <typename Held>
bool AllKnightSquaresHeld(int file, int rank, Held held) {
  for (const TStep& d : KNIGHT_STEPS) {
    const int f = file + d.df, r = rank + d.dr;
    if (OnBoard(f, r) && !held(SquareAt(f, r))) return false;
  }
  return true;
}

using board_geometry::IsEdgeSquare;

}  // namespace

bool IsBlackFigureBlocked(const TChessboard* board, int file, int rank) {
  const TFigureCode code = board->m_ucSquares[SquareAt(file, rank)];
  const auto held = [&](int s) { return IsBlack(board->m_ucSquares[s]); };
  // Step 1: a knight whose every jump lands on a Black man.
  if (code == BLACK_KNIGHT) return AllKnightSquaresHeld(file, rank, held);
  // Step 2: pushes and captures only; en passant is not looked at.
  if (code == BLACK_PAWN) {
    const int s = SquareAt(file, rank);
    if (board->m_ucSquares[s - 8] == EMPTY) return false;
    if (file > 0 && IsWhite(board->m_ucSquares[s - 9])) return false;
    return !(file < 7 && IsWhite(board->m_ucSquares[s - 7]));
  }
  // Steps 3 to 5: rook and queen need every line neighbour held, bishop and queen every diagonal one.
  if ((code & KIND_ROOK) && !AllNeighboursHeld(file, rank, LINE_STEPS, held)) return false;
  if (code & KIND_BISHOP) return AllNeighboursHeld(file, rank, DIAGONAL_STEPS, held);
  return true;
}

bool IsWhiteFigureBlocked(TChessboard* board, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const TFigureCode code = board->m_ucSquares[square];
  const auto held = [&](int s) {
    const TFigureCode c = board->m_ucSquares[s];
    return IsWhite(c) && c != WHITE_KING;
  };
  // Step 1: a knight whose every jump lands on a White man other than the king.
  if (code == WHITE_KNIGHT) return AllKnightSquaresHeld(file, rank, held);
  // Step 2: a rook or queen with a line neighbour not held can move.
  if ((code & KIND_ROOK) && !AllNeighboursHeld(file, rank, LINE_STEPS, held)) return false;
  // Step 3: without diagonal moves the figure is blocked.
  if ((code & KIND_BISHOP) == 0) return true;
  // Step 4: a free edge square next to the Black king that no other White
  // man covers is no escape for the figure.
  const int blackKing = board->BlackKingSquare();
  const auto heldOrDeadEnd = [&](int s) {
    if (held(s)) return true;
    if (!IsEdgeSquare(s) || KingDistance(s, blackKing) > 1) return false;
    board->m_ucSquares[square] = EMPTY;
    const bool covered = IsSquareAttackedByWhiteScanning(board, FileOf(s), RankOf(s));
    board->m_ucSquares[square] = code;
    return !covered;
  };
  return AllNeighboursHeld(file, rank, DIAGONAL_STEPS, heldOrDeadEnd);
}

bool IsKnightSquareBoxedInByBlackMen(const TChessboard* board, int file, int rank) {
  return AllKnightSquaresHeld(file, rank, [&](int s) {
    const TFigureCode c = board->m_ucSquares[s];
    return IsBlack(c) && c != BLACK_KING;
  });
}
