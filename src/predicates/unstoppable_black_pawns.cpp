#include "predicates/unstoppable_black_pawns.h"

#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "predicates/safe_white_captures.h"

namespace {

// White wins the Black man on the square without losing the taker.
bool CanWhiteTakeSafely(TChessboard* board, int square) {
  TAttackerList work;
  return CanWhiteReachSquare(board, FileOf(square), RankOf(square), work);
}

// White can stop the pawn on q: its king where Black does not guard q, or
// (not in check, or the checker standing on q) any other unpinned man.
bool CanWhiteStopOn(TChessboard* board, int q) {
  const int king = board->WhiteKingSquare();
  const int f = FileOf(q), r = RankOf(q);
  const bool checkerElsewhere = board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != q;
  TSquareLift lift(board, king);
  if (KingDistance(king, q) <= 1 && !IsSquareAttackedByBlack(board, f, r)) return true;
  if (checkerElsewhere) return false;
  std::uint8_t attacker;
  return FindUnpinnedWhiteAttacker(board, f, r, &attacker);
}

}  // namespace

bool IsBlackPawnUnstoppable(TChessboard* board, int square) {
  const TFigureCode* sq = board->m_ucSquares;
  const int f = FileOf(square), r = RankOf(square);
  if (r == 1 && sq[square - 8] == EMPTY) {
    for (const int side : {-1, 1}) {
      if (f + side < 0 || f + side > 7 || sq[square + side] != BLACK_PAWN) continue;
      if (!CanWhiteTakeSafely(board, square) && !CanWhiteTakeSafely(board, square + side)) return true;
    }
  }
  for (int q = square - 8; q >= 0; q -= 8) {
    if (sq[q] != EMPTY && sq[q] != WHITE_KING) return false;
    if ((f > 0 && sq[q - 1] == WHITE_PAWN) || (f < 7 && sq[q + 1] == WHITE_PAWN)) return false;
    if (CanWhiteStopOn(board, q)) return false;
  }
  return true;
}

bool HasUnstoppableBlackPawn(TChessboard* board) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (int s = 8; s < 56; ++s)
    if (board->m_ucSquares[s] == BLACK_PAWN && IsBlackPawnUnstoppable(board, s)) return true;
  return false;
}
