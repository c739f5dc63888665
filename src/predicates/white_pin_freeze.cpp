#include "predicates/white_pin_freeze.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"

bool IsWhiteFigureFrozenByPin(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const int king = board->WhiteKingSquare();
  const TFigureCode code = board->m_ucSquares[s];
  if (!IsWhite(code) || s == king || !board_geometry::AreAligned(s, king)) return false;
  if (!IsPinnedToWhiteKing(board, file, rank)) return false;
  const bool onFile = file == FileOf(king);
  const bool diagonal = !onFile && rank != RankOf(king);
  switch (KindOf(code)) {
    case KIND_QUEEN:
      return false;
    case KIND_ROOK:
      return diagonal;
    case KIND_BISHOP:
      return !diagonal;
    case KIND_PAWN: {
      // A pawn pinned on a file still pushes along it; one pinned on a
      // diagonal still takes a pinner standing diagonally in front of it.
      if (onFile) return false;
      if (!diagonal || rank >= 7) return true;
      const int pinnerFile = file + board_geometry::Sign(file - FileOf(king));
      const bool forward = RankOf(king) < rank;
      return !(forward && OnBoard(pinnerFile, rank + 1) && IsBlack(board->m_ucSquares[SquareAt(pinnerFile, rank + 1)]));
    }
    default:
      return true;
  }
}
