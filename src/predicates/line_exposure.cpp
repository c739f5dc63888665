/*
 * Settles by geometry whether a move could break a pin, and asks the pin routines only about a man
 * that shares a line with its king and steps off it. Both public functions convert to squares,
 * choose the king and run the same test, during which the captured man is gone from the square
 * array alone.
 */
#include "predicates/line_exposure.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"

namespace {

using board_geometry::Abs;

using board_geometry::OnOneDiagonal;

// Whether the move from -> to leaves the line through `from` and `king`.
bool LeavesLine(int from, int to, int king) {
  if (FileOf(from) == FileOf(king)) return FileOf(to) != FileOf(king);
  if (RankOf(from) == RankOf(king)) return RankOf(to) != RankOf(king);
  // A square diagonal to both men lies on their shared diagonal. With the king on e1 and the man
  // on g3, h4 stays on the line, while h2 leaves it.
  return !(OnOneDiagonal(to, king) && OnOneDiagonal(to, from));
}

// A square-only lift of the captured man for the length of a test.
class TLiftedSquare {
 public:
  // A square outside 0 to 63 lifts nothing.
  TLiftedSquare(TChessboard* board, int square) : m_pBoard(board), m_iSquare(square) {
    if (m_iSquare >= 0 && m_iSquare < 64) {
      m_Saved = board->m_ucSquares[m_iSquare];
      board->m_ucSquares[m_iSquare] = EMPTY;
    }
  }
  ~TLiftedSquare() {
    if (m_iSquare >= 0 && m_iSquare < 64) m_pBoard->m_ucSquares[m_iSquare] = m_Saved;
  }
  TLiftedSquare(const TLiftedSquare&) = delete;
  TLiftedSquare& operator=(const TLiftedSquare&) = delete;

 private:
  TChessboard* m_pBoard;
  int m_iSquare;
  TFigureCode m_Saved = EMPTY;
};

bool LeavesPinLine(TChessboard* board, int from, int to, int king, int capturedSquare, bool white) {
  // Alignment is tested before LeavesLine, whose last branch takes a shared diagonal for granted.
  if (from == king || !board_geometry::AreAligned(from, king) || !LeavesLine(from, to, king)) return false;
  const TLiftedSquare lifted(board, capturedSquare);
  return white ? IsPinnedToWhiteKing(board, FileOf(from), RankOf(from))
               : IsPinnedToBlackKing(board, FileOf(from), RankOf(from));
}

}  // namespace

bool ExposesWhiteKingOnLine(TChessboard* board, int file, int rank, int toFile, int toRank, int capturedSquare) {
  return LeavesPinLine(board, SquareAt(file, rank), SquareAt(toFile, toRank), board->WhiteKingSquare(), capturedSquare,
                       true);
}

bool ExposesBlackKingOnLine(TChessboard* board, int file, int rank, int toFile, int toRank, int capturedSquare) {
  return LeavesPinLine(board, SquareAt(file, rank), SquareAt(toFile, toRank), board->BlackKingSquare(), capturedSquare,
                       false);
}
