/*
 * Answers small questions about attacks on a square and about the White king's surroundings, by
 * building on the shared attack tests and attacker list.
 */
#include "heuristics/filter/scorer_stand_ins.h"

#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"

bool IsSquareAttackedByBlackVacating(TChessboard* board, int file, int rank, int vacatedSquare) {
  const TSquareLift lift(board, vacatedSquare);
  return IsSquareAttackedByBlackWithoutKing(board, file, rank);
}

// Takes the first direct attacker, passing over the king and men lined up behind another. The
// pinned bit stays in *out, so callers must mask it to get the square; on 0, *out is untouched.
std::uint8_t FindWhiteCapturerOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* out) {
  TAttackerList list;
  const int n = ListWhiteAttackersForExchange(board, file, rank, list);
  const int king = board->WhiteKingSquare();
  for (int i = 0; i < n; ++i) {
    if ((list[i] & ATTACKER_BEHIND) != 0 || (list[i] & ATTACKER_SQUARE_MASK) == king) continue;
    *out = static_cast<std::uint8_t>(list[i] & (ATTACKER_SQUARE_MASK | ATTACKER_PINNED));
    return 1;
  }
  return 0;
}

// Squares holding a Black man count too, as captures.
bool WhiteKingHasFreeNeighbourSquare(const TChessboard* board) {
  const int kf = board->m_cWhiteKingFile, kr = board->m_cWhiteKingRank;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
      if (IsWhite(board->m_ucSquares[SquareAt(kf + df, kr + dr)])) continue;
      if (!IsSquareAttackedByBlack(board, kf + df, kr + dr)) return true;
    }
  return false;
}

bool CanWhiteMoveToSquare(TChessboard* /*board*/, int /*file*/, int /*rank*/, int /*flag*/) { return false; }
