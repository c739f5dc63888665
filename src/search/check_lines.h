#pragma once
// Checks against the Black king, read from the squares: the check a White
// man gives by its own move rule, and the check a White slider gives through
// a square just vacated. Shared by the quick make-move and the in-place leaf
// tests of the mate-in-one test.

#include <cstdint>

#include "board/board_geometry.h"
#include "board/chessboard.h"

namespace check_lines {

// Adds a checker: the first one found, or 64 once there are two.
inline void AddChecker(std::int8_t& checker, int square) {
  if (checker == CHECKER_NONE)
    checker = static_cast<std::int8_t>(square);
  else if (checker != square)
    checker = CHECKER_DOUBLE;
}

// The White man on the square gives check to the king by its own move rule.
inline bool WhiteManChecks(const TChessboard* b, int square, int king) {
  using board_geometry::Abs;
  const int df = FileOf(king) - FileOf(square);
  const int dr = RankOf(king) - RankOf(square);
  switch (KindOf(b->m_ucSquares[square])) {
    case KIND_PAWN:
      return dr == 1 && Abs(df) == 1;
    case KIND_KNIGHT:
      return Abs(df) * Abs(dr) == 2;
    case KIND_BISHOP:
      return Abs(df) == Abs(dr) && df != 0 && board_geometry::IsWalkClear(b, square, king);
    case KIND_ROOK:
      return (df == 0) != (dr == 0) && board_geometry::IsWalkClear(b, square, king);
    case KIND_QUEEN:
      return square != king && board_geometry::AreAligned(square, king) && board_geometry::IsWalkClear(b, square, king);
    default:
      return false;
  }
}

// The square of the White slider that sees the king through the vacated
// square, or -1. Lines of a kind White has no slider for are not walked.
inline int DiscoveredChecker(const TChessboard* b, int vacated, int king) {
  const board_geometry::TLineStep line = board_geometry::LineFromTo(king, vacated);
  if (line.step == 0) return -1;
  const bool straight = board_geometry::IsStraightStep(line.step);
  const auto* c = b->m_ucFigureCounts;
  if (straight ? c[FC_WHITE_ROOKS] + c[FC_WHITE_QUEENS] == 0 : c[FC_WHITE_BISHOPS] + c[FC_WHITE_QUEENS] == 0) return -1;
  const int s = board_geometry::FirstManBeyondVacated(b, king, vacated, line);
  if (s < 0) return -1;
  const TFigureCode mask = straight ? WHITE_ROOK_OR_QUEEN : WHITE_BISHOP_OR_QUEEN;
  return (b->m_ucSquares[s] & mask) == mask ? s : -1;
}

}  // namespace check_lines
