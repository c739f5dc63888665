/*
 * Tests whether a Black figure is boxed in by looking one step away in each of its directions. The
 * queen, rook, bishop and knight questions share one template that walks a step table, and a
 * square off the board counts as closed. When the ring is broken and the caller passes tryRelease,
 * the costlier held-in scan decides instead. The lists that scan fills are local here and dropped,
 * so the caller gets only the yes or no.
 */
#include "heuristics/common/black_figure_rings.h"

#include "board/attacker_lists.h"
#include "board/figure_codes.h"
#include "board/square_attacks.h"
#include "heuristics/common/black_figures_held_in.h"

namespace {

constexpr int kOrthogonal[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kKnightSteps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

bool ClosesRing(const TChessboard* board, int file, int rank, bool allowKing) {
  const TFigureCode c = board->m_ucSquares[SquareAt(file, rank)];
  return IsBlack(c) && (allowKing || c != BLACK_KING);
}

bool IsWhitePawnAt(const TChessboard* board, int file, int rank) {
  return OnBoard(file, rank) && board->m_ucSquares[SquareAt(file, rank)] == WHITE_PAWN;
}

// A White pawn next to the bishop that Black can win: many Black attackers,
// a Black pawn above it, or no sound White guard.
bool IsWeakWhitePawn(const TChessboard* board, int file, int rank) {
  TAttackerList black, white;
  if (ListBlackAttackersForExchange(board, file, rank, black) > 2) return true;
  // A Black pawn takes downward, so it threatens this pawn from one rank higher. No pawn stands on
  // rank 7, so rank + 1 needs to be 6 at most.
  if (rank < 6) {
    for (const int df : {-1, 1})
      if (OnBoard(file + df, rank + 1) && IsBlackPawnCode(board->m_ucSquares[SquareAt(file + df, rank + 1)]))
        return true;
  }
  const bool pawnGuard =
      rank >= 2 && (IsWhitePawnAt(board, file - 1, rank - 1) || IsWhitePawnAt(board, file + 1, rank - 1));
  if (pawnGuard) return false;
  const int guards = ListWhiteAttackersForExchange(board, file, rank, white);
  if (guards == 0) return true;
  if (guards > 1) return false;
  // A lone guard that Black attacks does not count, and the pawn is then weak. The mask strips the
  // flag bits from the list entry.
  const int g = white[0] & ATTACKER_SQUARE_MASK;
  return IsSquareAttackedByBlack(board, FileOf(g), RankOf(g));
}

template <int N>
bool IsRing(const TChessboard* board, int file, int rank, const int (&steps)[N][2], bool allowKing, bool bishopPawns) {
  for (const auto& d : steps) {
    const int f = file + d[0], r = rank + d[1];
    if (!OnBoard(f, r) || ClosesRing(board, f, r, allowKing)) continue;
    // Only the bishop's test sets bishopPawns. A White pawn that is not weak then closes the
    // diagonal like a Black man; an empty square or another White man breaks the ring.
    if (bishopPawns && board->m_ucSquares[SquareAt(f, r)] == WHITE_PAWN && !IsWeakWhitePawn(board, f, r)) continue;
    return false;
  }
  return true;
}

}  // namespace

bool IsSquareRingOfBlackMen(TChessboard* board, int file, int rank, bool allowKing, bool tryRelease) {
  if (IsRing(board, file, rank, kOrthogonal, allowKing, false) &&
      IsRing(board, file, rank, kDiagonal, allowKing, false))
    return true;
  TShortSquareList route{}, guards{};
  return tryRelease && IsBlackQueenHeldIn(board, file, rank, &route, &guards);
}

bool IsSquareOrthogonalRingOfBlackMen(const TChessboard* board, int file, int rank, bool allowKing, bool tryRelease) {
  if (IsRing(board, file, rank, kOrthogonal, allowKing, false)) return true;
  TShortSquareList guards{};
  return tryRelease && IsBlackRookHeldIn(board, file, rank, &guards);
}

bool IsSquareDiagonalRingOfBlackMen(const TChessboard* board, int file, int rank, bool allowKing, bool pawnRuleOff,
                                    bool tryRelease) {
  if (IsRing(board, file, rank, kDiagonal, allowKing, !pawnRuleOff)) return true;
  TShortSquareList guards{};
  return tryRelease && IsBlackBishopHeldIn(board, file, rank, &guards, true);
}

bool AreKnightTargetsHeldByBlackMen(const TChessboard* board, int file, int rank, bool allowKing) {
  return IsRing(board, file, rank, kKnightSteps, allowKing, false);
}
