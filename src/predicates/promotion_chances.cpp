#include "predicates/promotion_chances.h"

#include <cstdint>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/square_attacks.h"
#include "predicates/capture_safety.h"

namespace {

constexpr int WHITE_PAWN_LAST_RANK = 6;
constexpr int BLACK_KING_REACH_RANK = 5;  // the Black king from here back can still catch the pawn
constexpr int MAX_PROMOTION_TARGETS = 3;

bool BlackHasFigures(const TChessboard* board) { return CountBlackOfficers(board) != 0; }

// Is the other promotion target g held: White guards it and, with the pawn
// gone from its square, no Black man other than the king can take there.
bool IsTargetHeld(TChessboard* board, int pawnSquare, int g) {
  if (!IsSquareAttackedByWhite(board, FileOf(g), RankOf(g))) return false;
  const TFigureCode pawn = board->m_ucSquares[pawnSquare];
  board->m_ucSquares[pawnSquare] = EMPTY;
  std::uint8_t attacker;
  const bool taken = FindUnpinnedBlackAttacker(board, FileOf(g), RankOf(g), &attacker);
  board->m_ucSquares[pawnSquare] = pawn;
  return !taken;
}

// Is the man on x the only guard of d against the pawn (lifted by the caller)?
bool IsOnlyGuard(TChessboard* board, int x, int d) {
  const int df = FileOf(d), dr = RankOf(d);
  // Step 2.1: the man on x attacks d.
  if (!DoesFigureAttackSquare(board, d, x)) return false;
  // Step 2.2: with the man off its square, no Black man guards d.
  const TFigureCode man = board->m_ucSquares[x];
  std::uint8_t found;
  board->m_ucSquares[x] = EMPTY;
  const bool blackGuards = FindBlackDefenderOfSquare(board, df, dr, &found) != 0;
  board->m_ucSquares[x] = man;
  if (blackGuards) return false;
  // Step 2.3: no other unpinned White man guards d.
  LiftFigureFromSquare(board, x);
  const bool otherGuard = FindUnpinnedWhiteDefenderOfSquare(board, df, dr, &found);
  PutFigure(board, x, man);
  return !otherGuard;
}

}  // namespace

bool CanWhitePawnOnSquarePromote(TChessboard* board, int square) {
  const int f = FileOf(square);
  const int front = SquareAt(f, WHITE_PAWN_LAST_RANK + 1);
  const int k = board->BlackKingSquare();
  // Step 1: a Black king close by on the upper ranks catches the pawn.
  if (KingDistance(k, square) <= 2 && board->m_cBlackKingRank >= BLACK_KING_REACH_RANK) return false;
  // Step 2: without Black figures it promotes unless a man on the front square checks the White king next to the Black
  // king.
  if (!BlackHasFigures(board)) return !(board->m_cWhiteKingChecker == front && KingDistance(k, front) <= 1);
  // Step 3: no Black man but the king guards the front square or the pawn's own.
  if (IsSquareAttackedByBlackWithoutKing(board, f, WHITE_PAWN_LAST_RANK + 1)) return false;
  return !IsSquareAttackedByBlackWithoutKing(board, f, WHITE_PAWN_LAST_RANK);
}

bool CanWhitePawnPromote(TChessboard* board) {
  for (int s = 48; s < 64; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN && CanWhitePawnOnSquarePromote(board, s)) return true;
  return false;
}

bool CanWhitePawnPromoteSafely(TChessboard* board) {
  for (int s = 48; s < 56; ++s) {
    if (board->m_ucSquares[s] != WHITE_PAWN) continue;
    const int f = FileOf(s);
    if (board->m_ucSquares[s + 8] == EMPTY && IsWhitePromotionSquareSafe(board, f, 6, f, 7)) return true;
    if (f > 0 && IsBlack(board->m_ucSquares[s + 7]) && IsWhitePromotionSquareSafe(board, f, 6, f - 1, 7)) return true;
    if (f < 7 && IsBlack(board->m_ucSquares[s + 9]) && IsWhitePromotionSquareSafe(board, f, 6, f + 1, 7)) return true;
  }
  return false;
}

bool CanBlackPawnPromote(TChessboard* board, int square) {
  for (int p = 8; p < 16; ++p) {
    if (board->m_ucSquares[p] != BLACK_PAWN) continue;
    const int f = FileOf(p);
    // Step 1: the pawn's targets: the square in front and the White men it can take.
    int targets[MAX_PROMOTION_TARGETS];
    int count = 0;
    if (board->m_ucSquares[p - 8] == EMPTY) targets[count++] = p - 8;
    if (f > 0 && IsWhite(board->m_ucSquares[p - 9])) targets[count++] = p - 9;
    if (f < 7 && IsWhite(board->m_ucSquares[p - 7])) targets[count++] = p - 7;
    // Step 2: the man on square is the only guard of a target.
    for (int i = 0; i < count; ++i) {
      const int d = targets[i];
      LiftFigureFromSquare(board, p);
      const bool onlyGuard = IsOnlyGuard(board, square, d);
      PutFigure(board, p, BLACK_PAWN);
      if (!onlyGuard) continue;
      // Step 2.4: every other target must be held by White.
      bool allHeld = true;
      for (int j = 0; j < count && allHeld; ++j)
        if (j != i) allHeld = IsTargetHeld(board, p, targets[j]);
      if (allHeld) return true;
      break;
    }
  }
  return false;
}
