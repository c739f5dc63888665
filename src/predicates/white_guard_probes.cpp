#include "predicates/white_guard_probes.h"

#include "board/attacker_lists.h"
#include "predicates/blocked_figures.h"

std::uint8_t FindWhitePawnCaptureSource(const TChessboard* board, int file, int rank, const TShortSquareList* skip) {
  if (rank == 0) return NO_SQUARE;
  for (const int side : {-1, 1}) {
    if (!OnBoard(file + side, rank - 1)) continue;
    const int pawn = SquareAt(file + side, rank - 1);
    if (board->m_ucSquares[pawn] != WHITE_PAWN) continue;
    if (skip == nullptr || !skip->Contains(static_cast<std::uint8_t>(pawn))) return static_cast<std::uint8_t>(pawn);
  }
  return NO_SQUARE;
}

bool IsSquareAttackedByBlockedWhiteFigure(TChessboard* board, int file, int rank) {
  TAttackerList attackers;
  const std::uint8_t n = ListWhiteAttackersForExchange(board, file, rank, attackers);
  for (int i = 0; i < n; ++i) {
    if (attackers[i] & (ATTACKER_BEHIND | ATTACKER_PINNED)) continue;
    const int square = attackers[i] & ATTACKER_SQUARE_MASK;
    const std::uint8_t kind = KindOf(board->m_ucSquares[square]);
    if (kind == KIND_KING || kind == KIND_PAWN) continue;
    if (IsWhiteFigureBlocked(board, square)) return true;
  }
  return false;
}
