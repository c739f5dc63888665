/*
 * Moves the White king one square directly on the board to clear him away from a target square.
 * Both entry points return at once when the king already satisfies them, and otherwise share
 * StepWhiteKing. That tries the empty neighbours in turn, puts the king there, asks whether Black
 * can check, and takes the step back if so. The squares, the king's fields and the Black king's
 * checker are kept in step throughout.
 */
#include "predicates/white_king_steps.h"

#include "board/attacker_lists.h"
#include "board/square_attacks.h"
#include "predicates/mate_threat_services.h"

namespace {

void PutWhiteKing(TChessboard* board, int from, int to) {
  board->m_ucSquares[from] = EMPTY;
  board->m_ucSquares[to] = WHITE_KING;
  board->m_cWhiteKingFile = static_cast<std::int8_t>(FileOf(to));
  board->m_cWhiteKingRank = static_cast<std::int8_t>(RankOf(to));
}

// The king's step can open or close a White line to the Black king, so the stored checker has to
// be found anew.
void RecomputeBlackKingChecker(TChessboard* board) {
  const std::uint8_t checker =
      ListWhiteAttackers(board, board->m_cBlackKingFile, board->m_cBlackKingRank, nullptr, nullptr);
  board->m_cBlackKingChecker = checker == NO_SQUARE ? CHECKER_NONE : static_cast<std::int8_t>(checker);
}

// Steps the king onto the first safe neighbour that keeps its distance rule,
// preferring one after which Black has no check.
bool StepWhiteKing(TChessboard* board, int target, bool keepAway) {
  const int king = board->WhiteKingSquare();
  const std::int8_t savedChecker = board->m_cBlackKingChecker;
  int fallback = -1;
  for (int df = -1; df <= 1; ++df) {
    for (int dr = -1; dr <= 1; ++dr) {
      // These fields are read afresh on each pass, so a trial step has to be undone before the
      // loop goes on.
      const int f = board->m_cWhiteKingFile + df;
      const int r = board->m_cWhiteKingRank + dr;
      if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
      const int n = SquareAt(f, r);
      if (n == target || board->m_ucSquares[n] != EMPTY) continue;
      if (keepAway && KingDistance(n, target) <= 1) continue;
      // The king is lifted off his old square for this test; otherwise he would hide the squares
      // behind him on a Black line.
      if (IsSquareAttackedByBlackOrKingVacating(board, f, r, king)) continue;
      PutWhiteKing(board, king, n);
      RecomputeBlackKingChecker(board);
      if (!CanBlackGiveCheck(board)) return true;
      if (fallback < 0) fallback = n;
      PutWhiteKing(board, n, king);
      board->m_cBlackKingChecker = savedChecker;
    }
  }
  if (fallback < 0) return false;
  PutWhiteKing(board, king, fallback);
  RecomputeBlackKingChecker(board);
  return true;
}

}  // namespace

bool StepWhiteKingAwayFromSquare(TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  if (KingDistance(board->WhiteKingSquare(), target) >= 2) return true;
  // A king on the target itself gets false here, as each of his neighbours is at distance 1 from
  // it; only a king beside it can reach distance 2.
  return StepWhiteKing(board, target, true);
}

bool StepWhiteKingOffSquare(TChessboard* board, int file, int rank) {
  const int target = SquareAt(file, rank);
  if (board->WhiteKingSquare() != target) return true;
  return StepWhiteKing(board, target, false);
}
