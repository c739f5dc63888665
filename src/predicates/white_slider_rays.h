#pragma once
// Does a White slider stand first on a ray? The walk starts beside the
// square (the square itself is not looked at) and ends at the first man;
// false when it leaves the board without meeting one.

#include "board/board_geometry.h"
#include "board/chessboard.h"

// The first man is a White bishop or queen.
inline bool IsWhiteDiagonalSliderOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  return board_geometry::RayEndsOnSlider(board, file, rank, fileStep, rankStep, WHITE_BISHOP_OR_QUEEN);
}

// The square of the first man when it is a White bishop or queen, else 255
// (also when the ray leaves the board first).
inline std::uint8_t FindWhiteBishopOrQueenOnRay(const TChessboard* board, int file, int rank, int fileStep,
                                                int rankStep) {
  const int s = board_geometry::FirstManOnRay(board, file, rank, fileStep, rankStep);
  return s >= 0 && (board->m_ucSquares[s] & WHITE_BISHOP_OR_QUEEN) == WHITE_BISHOP_OR_QUEEN
             ? static_cast<std::uint8_t>(s)
             : NO_SQUARE;
}

// The first man is a White rook or queen.
inline bool IsWhiteOrthogonalSliderOnRay(const TChessboard* board, int file, int rank, int fileStep, int rankStep) {
  return board_geometry::RayEndsOnSlider(board, file, rank, fileStep, rankStep, WHITE_ROOK_OR_QUEEN);
}
