/*
 * Walks lines of the board to find the Black man a White slider ties to his king, and to tell
 * whether White attacks a square with its own king left out. The two functions do not call each
 * other, and neither changes the board. The attack test skips scans by the figure counts, so these
 * must agree with the squares.
 */
#include "predicates/pinned_black_figures.h"

#include "board/board_geometry.h"
#include "board/directions.h"

using board_geometry::Abs;
using board_geometry::Sign;

std::uint8_t FindBlackPiecePinnedBySlider(const TChessboard* board, int square) {
  const int king = board->BlackKingSquare();
  const int df = FileOf(king) - FileOf(square), dr = RankOf(king) - RankOf(square);
  const bool straight = df == 0 || dr == 0;
  // Sharing a line is what makes the walk below land exactly on the king; otherwise it would step
  // past him and leave the board.
  if (square == king || (!straight && Abs(df) != Abs(dr))) return 0;
  const TFigureCode slider = board->m_ucSquares[square];
  const TFigureCode whiteMask = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  if (!IsWhite(slider) || (slider & whiteMask) != whiteMask) return 0;
  // From a slider on a4 (24) to a king on e8 (60) both differences are 4, so the step is 9 and the
  // walk visits 33, 42 and 51.
  const int step = 8 * Sign(dr) + Sign(df);
  int pinned = -1;
  for (int s = square + step; s != king; s += step) {
    if (board->m_ucSquares[s] == EMPTY) continue;
    if (pinned >= 0) return 0;  // a second man between
    pinned = s;
  }
  if (pinned < 0) return 0;
  const TFigureCode code = board->m_ucSquares[pinned];
  const TFigureCode blackMask = straight ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  if (!IsBlack(code) || code == BLACK_PAWN || (code & blackMask) == blackMask) return 0;
  return static_cast<std::uint8_t>(pinned);
}

bool IsSquareAttackedByWhiteWithoutKingScanning(const TChessboard* board, int file, int rank) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const auto holds = [&](int f, int r, TFigureCode code) {
    return OnBoard(f, r) && board->m_ucSquares[SquareAt(f, r)] == code;
  };
  if (rank >= 2 && (holds(file - 1, rank - 1, WHITE_PAWN) || holds(file + 1, rank - 1, WHITE_PAWN))) return true;
  if (c[FC_WHITE_KNIGHTS] > 0)
    for (const TStep& s : KNIGHT_STEPS)
      if (holds(file + s.df, rank + s.dr, WHITE_KNIGHT)) return true;
  if (c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& s : DIAGONAL_STEPS)
      if (board_geometry::RayEndsOnSlider(board, file, rank, s.df, s.dr, WHITE_BISHOP_OR_QUEEN)) return true;
  if (c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] > 0)
    for (const TStep& s : LINE_STEPS)
      if (board_geometry::RayEndsOnSlider(board, file, rank, s.df, s.dr, WHITE_ROOK_OR_QUEEN)) return true;
  return false;
}
