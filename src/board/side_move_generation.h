#pragma once
// Every move of one side written straight into the caller's list: the
// evasions in check, else the moves of each man from a1 to h8
// (pseudo-legal). No cap: the caller gives room for MAX_MOVES and one man's
// moves beyond.

#include <cstdint>

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/evasions.h"
#include "board/move.h"
#include "board/move_generators.h"

template <bool White>
inline int GenerateSideMoves(const TChessboard* board, TMove* list) {
  const std::int8_t checker = White ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker;
  if (checker != CHECKER_NONE) return White ? GenerateWhiteEvasions(board, list) : GenerateBlackEvasions(board, list);
  int count = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode code = board->m_ucSquares[s];
    if (White ? IsWhite(code) : IsBlack(code))
      count +=
          White ? GenerateWhiteFigureMoves(board, s, list + count) : GenerateBlackFigureMoves(board, s, list + count);
  }
  return count;
}

inline int GenerateWhiteSideMoves(const TChessboard* board, TMove* list) {
  return GenerateSideMoves<true>(board, list);
}
inline int GenerateBlackSideMoves(const TChessboard* board, TMove* list) {
  return GenerateSideMoves<false>(board, list);
}

// Black's replies: the same and, out of check in one-colour play, a pass (a
// null move on the Black king's square) at the end.
inline int GenerateBlackSideMovesWithPass(const TChessboard* board, TMove* list) {
  int count = GenerateBlackSideMoves(board, list);
  if (board->m_cBlackKingChecker != CHECKER_NONE) return count;
  const std::uint8_t mode = board->m_ucPlayFlags & PF_SPECIAL_RULES;
  if (mode == 1 || mode == 2) list[count++] = MakeMove(board->BlackKingSquare(), board->BlackKingSquare());
  return count;
}
