/*
 * Tries each White queen and rook in turn and keeps the legal moves that land between the two
 * files and cannot be answered by a capture there.
 */
#include "predicates/cut_off_moves.h"

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/move_generators.h"

std::uint8_t ListWhiteCutOffMoves(TChessboard* board, int file, TMove* out) {
  const int kingFile = board->m_cBlackKingFile;
  if (file - kingFile >= -1 && file - kingFile <= 1) return 0;
  if (board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0 && board->m_ucFigureCounts[FC_WHITE_ROOKS] == 0) return 0;
  // With file 1 and the king on file 5, targets on files 2 to 4 pass.
  const int low = file < kingFile ? file : kingFile;
  const int high = file < kingFile ? kingFile : file;
  std::uint8_t count = 0;
  for (const int square : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[square];
    if (code != WHITE_QUEEN && code != WHITE_ROOK) continue;
    TMove moves[MAX_MOVES];
    std::uint8_t n = GenerateWhiteFigureMoves(board, square, moves);
    n = DropIllegalWhiteMoves(board, moves, n);
    for (int i = 0; i < n && count < MAX_MOVES; ++i) {
      const int to = moves[i].m_ucTo;
      if (FileOf(to) <= low || FileOf(to) >= high) continue;
      // The mover's old square must not shield it: a rook going from b1 to d1 can be taken by a
      // Black rook on a1.
      if (IsSquareCapturableByBlackWithout(board, FileOf(to), RankOf(to), square)) continue;
      out[count++] = moves[i];
    }
  }
  return count;
}
