#include "heuristics/reply_checks/pawn_race.h"

#include "board/board_geometry.h"
#include "board/figure_counts.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"

namespace reply_checks {

namespace {

// A White pawn that needs no more moves to promote than White has left.
bool HasPawnWithinReach(const TChessboard* board) {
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
  TMove captures[FIGURE_CAPTURES_CAPACITY];
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    const int n = GenerateWhiteCaptures(board, s, captures);
    for (int i = 0; i < n; ++i) {
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return false;
      TMove capture = captures[i];
      if (MakeWhiteMove(child, capture) != MAKE_MOVE_REFUSED && IsPawnRaceWonForWhite(child)) return true;
    }
  }
  return false;
}

bool IsPawnRaceWonForWhite(const TChessboard* board) {
  return HasPawnAndPieces(board) && BlackMenBesidesKing(board) == 0 && HasPawnWithinReach(board);
}

}  // namespace reply_checks
