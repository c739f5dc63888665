#include "search/candidate_services.h"

// TODO(White candidate generation)
std::uint8_t RelocateTrackedPiece(const TChessboard* board, const std::uint8_t* tracked) {
  for (int i = 0; i < 2; ++i)
    if (tracked[i] < 64 && board->m_ucSquares[tracked[i]] == tracked[4]) return tracked[i];
  return NO_SQUARE;
}

// TODO(White candidate generation)
int CountObstaclesTowardBlackKing(const TChessboard* board, int file, int rank) {
  return KingDistance(SquareAt(file, rank), board->BlackKingSquare()) <= 2 ? 0 : 3;
}
