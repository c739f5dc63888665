/*
 * Passes the man to the generator of its own colour, and gives 0 for a square index off the board
 * as well.
 */
#include "predicates/heuristic_pattern_services.h"

#include "board/move_generators.h"

std::uint8_t GenerateMovesOfFigureOnSquare(const TChessboard* board, int square, int /*flag*/, TMove* out) {
  if (square < 0 || square >= 64) return 0;
  const TFigureCode code = board->m_ucSquares[square];
  if (board->IsWhiteToMove()) return IsWhite(code) ? GenerateWhiteFigureMoves(board, square, out) : 0;
  return IsBlack(code) ? GenerateBlackFigureMoves(board, square, out) : 0;
}
