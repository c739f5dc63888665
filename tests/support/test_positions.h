#pragma once
// Test fixture: sets a board up from a FEN piece placement.

#include <cstring>

#include "board/board_summary.h"

// Parses a FEN piece placement and an optional side-to-move field ("w" or
// "b"; further FEN fields are ignored), puts the men on an emptied board and
// recomputes the summary. Besides the FEN letters, 'x' stands for a Black
// capture-only pawn (0xA2). With pliesLeft 0 the board gets 7 plies when
// White is to move and 6 when Black is (White moves while plies are odd).
// m_usRootPlies takes the same value. Returns false for malformed text or
// when RecomputeChessboardSummary refuses the position.
inline bool SetUpPosition(TChessboard& board, const char* fenPlacementAndSide, int pliesLeft = 0) {
  std::memset(board.m_ucSquares, 0, sizeof board.m_ucSquares);
  board.m_cWhiteKingFile = board.m_cWhiteKingRank = -1;
  board.m_cBlackKingFile = board.m_cBlackKingRank = -1;
  const char* p = fenPlacementAndSide;
  int file = 0;
  int rank = 7;
  for (; *p && *p != ' '; ++p) {
    const char c = *p;
    if (c == '/') {
      if (file != 8 || rank == 0) return false;
      file = 0;
      --rank;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return false;
    } else {
      const TFigureCode code = c == 'x' ? BLACK_CAPTURE_ONLY_PAWN : FigureCodeByLetter[static_cast<unsigned char>(c)];
      if (code == EMPTY || file > 7) return false;
      board.m_ucSquares[SquareAt(file, rank)] = code;
      ++file;
    }
  }
  if (rank != 0 || file != 8) return false;
  while (*p == ' ') ++p;
  bool whiteToMove = true;
  if (*p == 'b')
    whiteToMove = false;
  else if (*p != 'w' && *p != '\0')
    return false;
  if (pliesLeft == 0) pliesLeft = whiteToMove ? 7 : 6;
  board.m_usPliesLeft = static_cast<std::uint16_t>(pliesLeft);
  board.m_usRootPlies = static_cast<std::uint16_t>(pliesLeft);
  return RecomputeChessboardSummary(&board, false);
}
