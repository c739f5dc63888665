#include "predicates/heuristic_pattern_services.h"

#include "board/move_generators.h"

// TODO(special-heuristic choice): built from its short contract (see the header): no
// fuller rule for it exists.
std::uint8_t GenerateMovesOfFigureOnSquare(const TChessboard* board, int square, int /*flag*/, TMove* out) {
  const TFigureCode code = board->m_ucSquares[square];
  if (board->IsWhiteToMove()) return IsWhite(code) ? GenerateWhiteFigureMoves(board, square, out) : 0;
  return IsBlack(code) ? GenerateBlackFigureMoves(board, square, out) : 0;
}
