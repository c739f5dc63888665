/*
 * Finds White men able to take on a square by looking outward from that square. Pawns are read
 * from the two squares one rank below, the bishop must be the first man met on a diagonal, and
 * blocked figures are picked out of a ready-made attacker list. FindSingleWhitePawnCapturer
 * condenses the result of ListWhitePawnGuardsOfSquare into one byte, while
 * FindWhitePawnCaptureSource leaves pins aside.
 */
#include "predicates/white_guard_probes.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/directions.h"
#include "board/pins_and_exposure.h"
#include "predicates/blocked_figures.h"

std::uint8_t FindWhitePawnCaptureSource(const TChessboard* board, int file, int rank, const TShortSquareList* skip) {
  if (rank == 0) return NO_SQUARE;
  for (const int side : {-1, 1}) {
    if (!OnBoard(file + side, rank - 1)) continue;
    const int pawn = SquareAt(file + side, rank - 1);
    if (board->m_ucSquares[pawn] != WHITE_PAWN) continue;
    // Passing the pawn already found in skip yields the other one on the next call; a null list
    // skips nothing.
    if (skip == nullptr || !skip->Contains(static_cast<std::uint8_t>(pawn))) return static_cast<std::uint8_t>(pawn);
  }
  return NO_SQUARE;
}

int ListWhitePawnGuardsOfSquare(const TChessboard* board, int square, std::uint8_t* guards) {
  int n = 0;
  for (const int df : {-1, 1}) {
    const int f = FileOf(square) + df, r = RankOf(square) - 1;
    if (!OnBoard(f, r) || board->m_ucSquares[SquareAt(f, r)] != WHITE_PAWN ||
        !PinRuleAllowsWhiteMove(board, SquareAt(f, r), square))
      continue;
    if (guards != nullptr) guards[n] = static_cast<std::uint8_t>(SquareAt(f, r));
    ++n;
  }
  return n;
}

std::uint8_t FindSingleWhitePawnCapturer(const TChessboard* board, int file, int rank) {
  // White pawns start on rank index 1, so the lowest square they can attack has rank index 2.
  if (rank < 2 || board->m_ucFigureCounts[FC_WHITE_PAWNS] == 0) return NO_SQUARE;
  std::uint8_t guards[2];
  switch (ListWhitePawnGuardsOfSquare(board, SquareAt(file, rank), guards)) {
    case 1:
      return guards[0];
    case 2:
      // 64 lies just past the last square, 63, so it cannot be mistaken for a pawn's square.
      return BOTH_WHITE_PAWNS;
    default:
      return NO_SQUARE;
  }
}

bool IsSquareCoveredByWhiteBishop(const TChessboard* board, int file, int rank) {
  if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] == 0) return false;
  const int target = SquareAt(file, rank);
  for (const TStep& step : DIAGONAL_STEPS) {
    const int s = board_geometry::FirstManOnRay(board, file, rank, step.df, step.dr);
    if (s >= 0 && board->m_ucSquares[s] == WHITE_BISHOP && PinRuleAllowsWhiteMove(board, s, target)) return true;
  }
  return false;
}

bool IsSquareAttackedByBlockedWhiteFigure(TChessboard* board, int file, int rank) {
  TAttackerList attackers;
  const std::uint8_t n = ListWhiteAttackersForExchange(board, file, rank, attackers);
  for (int i = 0; i < n; ++i) {
    // Flags and square share one byte, so the flags are tested before the mask strips them off.
    if (attackers[i] & (ATTACKER_BEHIND | ATTACKER_PINNED)) continue;
    const int square = attackers[i] & ATTACKER_SQUARE_MASK;
    const std::uint8_t kind = KindOf(board->m_ucSquares[square]);
    if (kind == KIND_KING || kind == KIND_PAWN) continue;
    if (IsWhiteFigureBlocked(board, square)) return true;
  }
  return false;
}
