#include "predicates/white_guard_probes.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/knight_tables.h"
#include "board/move_generators.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "predicates/blocked_figures.h"

namespace {

using board_geometry::Abs;
using board_geometry::AreAligned;

bool IsDiagonal(int a, int b) { return a != b && Abs(FileOf(a) - FileOf(b)) == Abs(RankOf(a) - RankOf(b)); }
bool IsOrthogonal(int a, int b) { return a != b && (FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b)); }

// Every square strictly between two aligned squares is empty, `vacated`
// counting as empty.
bool IsOpenBetween(const TChessboard* board, int a, int b, int vacated) {
  const int fileStep = (FileOf(b) > FileOf(a)) - (FileOf(b) < FileOf(a));
  const int rankStep = (RankOf(b) > RankOf(a)) - (RankOf(b) < RankOf(a));
  const int step = 8 * rankStep + fileStep;
  for (int s = a + step; s != b; s += step)
    if (s != vacated && board->m_ucSquares[s] != EMPTY) return false;
  return true;
}

// The figure of the code, standing on `from`, would attack the target.
bool GuardsFrom(const TChessboard* board, TFigureCode code, int from, int target, int vacated) {
  if (from == target) return true;
  switch (KindOf(code)) {
    case KIND_KNIGHT:
      return IsKnightJump(from, target);
    case KIND_BISHOP:
      return IsDiagonal(from, target) && IsOpenBetween(board, from, target, vacated);
    case KIND_ROOK:
      return IsOrthogonal(from, target) && IsOpenBetween(board, from, target, vacated);
    case KIND_QUEEN:
      return AreAligned(from, target) && IsOpenBetween(board, from, target, vacated);
    default:
      return false;
  }
}

}  // namespace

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

// TODO(special-heuristic choice): castling moves whose rook comes to guard
// the square are not listed.
std::uint8_t GenerateWhiteMovesGuardingSquare(TChessboard* board, int file, int rank, TMove* out) {
  const int target = SquareAt(file, rank);
  std::uint8_t count = 0;
  auto append = [&](int from, int to) {
    if (count < MAX_MOVES) out[count++] = MakeMove(from, to);
  };
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = board->m_ucSquares[square];
    if (!IsWhite(code) || square == target) continue;
    if (code == WHITE_KING) {
      if (KingDistance(square, target) != 2) continue;
      for (int s = 0; s < 64; ++s) {
        if (KingDistance(s, square) != 1 || KingDistance(s, target) != 1) continue;
        if (IsWhite(board->m_ucSquares[s])) continue;
        if (IsSquareAttackedByBlackOrKingVacating(board, FileOf(s), RankOf(s), square)) continue;
        append(square, s);
      }
      continue;
    }
    if (code == WHITE_PAWN) {
      // Pushes and captures whatever check the White king is in: only pins
      // count here.
      const int pf = FileOf(square), pr = RankOf(square);
      int targets[4], n = 0;
      if (pr < 7 && board->m_ucSquares[square + 8] == EMPTY) {
        targets[n++] = square + 8;
        if (pr == 1 && board->m_ucSquares[square + 16] == EMPTY) targets[n++] = square + 16;
      }
      for (const int side : {-1, 1})
        if (pr < 7 && OnBoard(pf + side, pr + 1) && IsBlack(board->m_ucSquares[square + 8 + side]))
          targets[n++] = square + 8 + side;
      for (int i = 0; i < n; ++i) {
        const int to = targets[i];
        if (RankOf(to) + 1 == rank && Abs(FileOf(to) - file) == 1 && PinRuleAllowsWhiteMove(board, square, to))
          append(square, to);
      }
      continue;
    }
    TMove moves[MAX_MOVES];
    const std::uint8_t n = GenerateWhiteFigureMoves(board, square, moves);
    for (int i = 0; i < n; ++i) {
      const int to = moves[i].m_ucTo;
      if (PinRuleAllowsWhiteMove(board, square, to) && GuardsFrom(board, code, to, target, square)) append(square, to);
    }
  }
  return count;
}
