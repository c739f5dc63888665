/*
 * Tells whether White, with a pawn and at least two officers, can still promote in time once Black
 * has only the king, either now or after one capture.
 */
#include "heuristics/reply_checks/pawn_race.h"

#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_capture_trials.h"

namespace reply_checks {

namespace {

// A White pawn that needs no more moves to promote than White has left.
bool HasPawnWithinReach(const TChessboard* board) {
  // Rounds up, so 5 plies give White 3 moves: a pawn on rank index 4 needs 7 - 4 = 3 and is in
  // reach, one on index 3 is not. Blocked paths and the double step are not considered.
  const int moves = (board->m_usPliesLeft + 1) / 2;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_PAWN && 7 - RankOf(s) <= moves) return true;
  return false;
}

bool HasPawnAndPieces(const TChessboard* board) {
  return board->m_ucFigureCounts[FC_WHITE_PAWNS] != 0 && CountWhiteOfficers(board) >= 2;
}

int BlackMenBesidesKing(const TChessboard* board) {
  return CountBlackOfficers(board) + board->m_ucFigureCounts[FC_BLACK_PAWNS];
}

}  // namespace

bool CanWhiteWinByPawnRace(TChessboard* board) {
  if (!HasPawnAndPieces(board)) return false;
  const int black = BlackMenBesidesKing(board);
  if (black == 0) return HasPawnWithinReach(board);
  if (black > 1) return false;
  // Black's one man taken first.
  return SomeWhiteCapturePasses(board, [](TChessboard* child) { return IsPawnRaceWonForWhite(child); });
}

bool IsPawnRaceWonForWhite(const TChessboard* board) {
  return HasPawnAndPieces(board) && BlackMenBesidesKing(board) == 0 && HasPawnWithinReach(board);
}

}  // namespace reply_checks
