/*
 * Decides whether a check on the White king can be met by another White man, trying a capture of
 * the checker, then a man put between, then an en passant capture. The entry turns away double
 * check and no check first, so the three helpers can take the checker as a real square. They only
 * read the board: a move is judged by the pin rule or the interposing finder and is not made.
 */
#include "heuristics/reply_checks/white_check_parry.h"

#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "predicates/move_finders.h"

namespace reply_checks {

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

bool CanTakeChecker(const TChessboard* b, int checker) {
  std::uint8_t pairs[2 * ATTACKER_PAIR_CAPACITY];
  std::uint64_t count = 0;
  ListWhiteAttackers(b, FileOf(checker), RankOf(checker), pairs, &count);
  for (std::uint64_t i = 0; i < count; ++i)
    if (PinRuleAllowsWhiteMove(b, SquareAt(pairs[2 * i], pairs[2 * i + 1]), checker)) return true;
  return false;
}

bool CanInterpose(const TChessboard* b, int checker) {
  const int king = b->WhiteKingSquare();
  const int df = FileOf(checker) - FileOf(king), dr = RankOf(checker) - RankOf(king);
  const bool diagonal = df != 0 && Abs(df) == Abs(dr), straight = (df == 0) != (dr == 0);
  // A knight's check is neither diagonal nor straight and ends here, as does a straight check from
  // the next square. A diagonal checker beside the king passes, but the loop below then starts on
  // the checker and ends without a test.
  if (!diagonal && !(straight && KingDistance(king, checker) >= 2)) return false;
  const int sf = Sign(df), sr = Sign(dr);
  for (int f = FileOf(king) + sf, r = RankOf(king) + sr; SquareAt(f, r) != checker; f += sf, r += sr) {
    std::uint8_t interposer[2];
    if (FindWhiteManToInterpose(b, f, r, interposer)) return true;
  }
  return false;
}

// The checker is a Black pawn that has just made its double step.
bool CanTakeCheckingPawnEnPassant(const TChessboard* b, int checker) {
  const TMove last = b->m_LastMove;
  // The last move must have brought this pawn here from two ranks up, as from e7 (52) to e5 (36).
  // After a single step, or a discovered check, no en passant capture of the checker exists.
  if (b->m_ucSquares[checker] != BLACK_PAWN || RankOf(checker) != 4 || last.m_ucTo != checker ||
      last.m_ucFrom != checker + 16)
    return false;
  for (const int side : {-1, 1}) {
    const int f = FileOf(checker) + side;
    if (f < 0 || f > 7 || b->m_ucSquares[SquareAt(f, 4)] != WHITE_PAWN) continue;
    if (PinRuleAllowsWhiteMove(b, SquareAt(f, 4), checker)) return true;
  }
  return false;
}

}  // namespace

bool CanWhiteParryCheckWithoutKing(TChessboard* board) {
  const int checker = board->m_cWhiteKingChecker;
  if (checker == CHECKER_DOUBLE || checker == CHECKER_NONE) return false;
  return CanTakeChecker(board, checker) || CanInterpose(board, checker) || CanTakeCheckingPawnEnPassant(board, checker);
}

}  // namespace reply_checks
