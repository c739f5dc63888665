#include "board/frozen_squares.h"

#include <cstdlib>

#include "board/pins_and_exposure.h"

namespace {

// A Black pawn guards squares down to rank index 5 only: it stands above them.
constexpr int LAST_GUARDABLE_RANK = 5;

bool HoldsBlackMan(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) && IsBlack(board->m_ucSquares[SquareAt(file, rank)]);
}

// Whether the Black pawn on (pawnFile, pawnRank) may capture towards
// fileStep (the capture goes one rank down). Only a pin to its own king can
// stop it, and the cheap geometric cases are settled before the pin scan.
bool MayBlackPawnCapture(const TChessboard* board, int pawnFile, int pawnRank, int fileStep) {
  const int df = pawnFile - board->m_cBlackKingFile;
  const int dr = pawnRank - board->m_cBlackKingRank;
  // Not on a line of the king: nothing can pin it.
  if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return true;
  // On an edge file only a pin along that file is possible, and only with the
  // king on that file.
  if (pawnFile == 0 || pawnFile == 7) {
    if (board->EdgeDistanceOfBlackKing() != 0 || board->m_cBlackKingFile != pawnFile) return true;
  }
  // The capture runs along the king's diagonal through the pawn: a pin on that
  // diagonal does not stop it. Left pawn (capturing to +1 file): df == -dr.
  if (fileStep > 0 ? df == -dr : df == dr) return true;
  return !IsPinnedToBlackKing(board, pawnFile, pawnRank);
}

}  // namespace

bool IsSquareGuardedByBlackPawn(const TChessboard* board, int file, int rank) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0 || rank > LAST_GUARDABLE_RANK) return false;
  if (file > 0 && board->m_ucSquares[SquareAt(file - 1, rank + 1)] == BLACK_PAWN &&
      MayBlackPawnCapture(board, file - 1, rank + 1, +1))
    return true;
  return file < 7 && board->m_ucSquares[SquareAt(file + 1, rank + 1)] == BLACK_PAWN &&
         MayBlackPawnCapture(board, file + 1, rank + 1, -1);
}

bool IsBlockedWhitePawn(const TChessboard* board, int file, int rank) {
  // A White pawn never stands on the last rank; the guard keeps the reads on the board.
  if (rank >= 7 || board->m_ucSquares[SquareAt(file, rank)] != WHITE_PAWN) return false;
  return HoldsBlackMan(board, file, rank + 1) && !HoldsBlackMan(board, file - 1, rank + 1) &&
         !HoldsBlackMan(board, file + 1, rank + 1);
}

bool IsSquareFrozenForWhite(const TChessboard* board, int file, int rank) {
  if (IsBlockedWhitePawn(board, file, rank)) return true;
  if (board->m_ucSquares[SquareAt(file, rank)] > BLACK_PAWN) return false;
  return IsSquareGuardedByBlackPawn(board, file, rank);
}
