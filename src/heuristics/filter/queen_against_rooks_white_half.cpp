/*
 * Searches whether White can win a Black rook while keeping a queen, or mate, within a number of
 * moves. Search tries White's moves and passes those that check or threaten mate to
 * DoAllBlackRepliesLose, which calls back with one move less until WinsInOneMove settles the last.
 * A stopped solve or a lack of child boards reads as no win.
 */
#include "heuristics/filter/queen_against_rooks_white_half.h"

#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "heuristics/filter/queen_against_rooks_black_half.h"
#include "predicates/capture_safety.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/move_weighing.h"
#include "predicates/side_move_lists.h"
#include "search/solve_state.h"

namespace {

// From this many moves on White's moves are weighed and sorted first.
constexpr std::uint16_t SORT_FROM_MOVES = 4;

int FindFirst(const TChessboard* board, TFigureCode code) {
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == code) return s;
  return -1;
}

bool HasWhiteMateInOne(TChessboard* board) {
  return board->m_usPliesLeft > 0 && ShortMateHooks(board).IsWhiteMateInOne(board);
}

// The last White move took the Black rook and keeps a queen: a second one,
// or the only one where Black cannot take it.
bool KeepsQueenAfterRookCapture(TChessboard* child) {
  const int queens = child->m_ucFigureCounts[FC_WHITE_QUEENS];
  if (queens >= 2) return true;
  if (queens == 0) return false;
  const int queen = FindFirst(child, WHITE_QUEEN);
  return queen >= 0 && !CanBlackCaptureOnSquare(child, FileOf(queen), RankOf(queen));
}

// A Black queen or a second rook makes one move too few. With no rook left the position already
// counts as won.
bool WinsInOneMove(TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  if (c[FC_BLACK_QUEENS] != 0 || c[FC_BLACK_ROOKS] > 1) return false;
  if (c[FC_BLACK_ROOKS] == 0) return true;
  const int rook = FindFirst(board, BLACK_ROOK);
  if (rook < 0) return false;
  return CanWhiteCaptureOnSquare(board, FileOf(rook), RankOf(rook)) || HasWhiteMateInOne(board);
}

// The found move is written only in the loop, so a success with moves at 1 leaves it untouched.
bool Search(TChessboard* board, std::uint16_t moves, TMove* found) {
  if (moves == 0 || board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  if (ControlStateForThread(board) != TSolveState::Run) return false;
  if (moves == 1) return WinsInOneMove(board);
  TMove list[MAX_MOVES];
  std::uint8_t n = ListWhiteMovesOfSide(board, list);
  if (moves >= SORT_FROM_MOVES) n = WeighAndSortWhiteMovesMatesFirst(board, list, n);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    const bool takesRook = board->m_ucSquares[list[i].m_ucTo] == BLACK_ROOK;
    TMove move = list[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    // Taking the rook ends the line if a queen survives. Otherwise the child goes on with the same
    // count, because the Black half subtracts: 3 here becomes 2 after the reply.
    bool won = takesRook && KeepsQueenAfterRookCapture(child);
    if (!won)
      won = (child->m_cBlackKingChecker != CHECKER_NONE || ThreatensMateInOne(child)) &&
            DoAllBlackRepliesLose(child, moves);
    if (won) {
      if (found != nullptr) *found = list[i];
      return true;
    }
  }
  return false;
}

}  // namespace

bool CanWhiteWinRookWithQueen(TChessboard* board, std::uint16_t moves) { return Search(board, moves, nullptr); }

bool FindWhiteMoveWinningRookWithQueen(TChessboard* board, std::uint16_t moves, TMove* found) {
  return Search(board, moves, found);
}
