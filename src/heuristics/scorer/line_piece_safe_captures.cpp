/*
 * Both public tests share one template, which rejects cheaply on piece counts and on a check from
 * elsewhere before it lists White's unpinned attackers and looks for one whose capture Black
 * cannot answer.
 */
#include "heuristics/scorer/line_piece_safe_captures.h"

#include "board/attacker_lists.h"
#include "board/black_captures.h"

namespace {

template <std::uint8_t Bit, int PieceCount>
bool CanLinePieceCaptureSafely(TChessboard* board, int file, int rank) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[PieceCount] + c[FC_WHITE_QUEENS] == 0) return false;
  // In check from another man no line piece can take legally.
  const int checker = board->m_cWhiteKingChecker;
  if (checker != CHECKER_NONE && checker != SquareAt(file, rank)) return false;
  TAttackerList list;
  const std::uint8_t n = ListUnpinnedWhiteAttackers(board, file, rank, list);
  for (int i = 0; i < n; ++i) {
    // List entries carry more than the square, so the mask comes first. The recapture is tested
    // for each capturer separately, since its departure can open or close lines.
    const int from = list[i] & ATTACKER_SQUARE_MASK;
    if ((board->m_ucSquares[from] & Bit) != 0 && !IsSquareCapturableByBlackWithout(board, file, rank, from))
      return true;
  }
  return false;
}

}  // namespace

bool CanWhiteBishopOrQueenCaptureSafely(TChessboard* board, int file, int rank) {
  return CanLinePieceCaptureSafely<KIND_BISHOP, FC_WHITE_BISHOPS>(board, file, rank);
}

bool CanWhiteRookOrQueenCaptureSafely(TChessboard* board, int file, int rank) {
  return CanLinePieceCaptureSafely<KIND_ROOK, FC_WHITE_ROOKS>(board, file, rank);
}
