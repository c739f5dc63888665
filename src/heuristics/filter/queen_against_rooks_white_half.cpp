#include "heuristics/filter/queen_against_rooks_white_half.h"

#include "board/black_captures.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/queen_against_rooks_black_half.h"
#include "predicates/capture_safety.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/move_weighing.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"
#include "search/solve_state.h"

namespace {

// Above this many White moves the moves are weighed and sorted first.
constexpr int SORT_ABOVE_PLIES = 3;

// One White move left: Black's last rook falls or Black is mated.
bool WinsWithLastMove(TChessboard* board) {
  const std::uint8_t* fc = board->m_ucFigureCounts;
  if (fc[FC_BLACK_QUEENS] != 0 || fc[FC_BLACK_ROOKS] > 1) return false;
  if (fc[FC_BLACK_ROOKS] == 0) return true;
  const int rook = FirstSquareHolding(board, BLACK_ROOK);
  return (rook < 64 && CanWhiteCaptureOnSquare(board, FileOf(rook), RankOf(rook))) || IsWhiteMateInOne(board);
}

// After White took a rook: White keeps a queen that Black cannot take.
bool KeepsQueen(TChessboard* child) {
  const int queens = child->m_ucFigureCounts[FC_WHITE_QUEENS];
  if (queens >= 2) return true;
  const int queen = FirstSquareHolding(child, WHITE_QUEEN);
  return queens == 1 && queen < 64 && !CanBlackCaptureOnSquare(child, FileOf(queen), RankOf(queen));
}

}  // namespace

bool DoesWhiteWinWithinPlies(TChessboard* board, int plies) {
  if (plies <= 0 || board->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) return false;
  if (ControlStateForThread(board) != TSolveState::Run) return false;
  if (plies == 1) return WinsWithLastMove(board);
  TMove moves[MAX_MOVES];
  std::uint8_t n = ListWhiteMovesOfSide(board, moves);
  if (plies > SORT_ABOVE_PLIES) n = WeighAndSortWhiteMovesMatesFirst(board, moves, n);
  for (int i = 0; i < n; ++i) {
    const bool takesRook = board->m_ucSquares[moves[i].m_ucTo] == BLACK_ROOK;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    if (takesRook && KeepsQueen(child)) return true;
    const bool forcing = child->m_cBlackKingChecker != CHECKER_NONE || ThreatensMateInOne(child);
    if (forcing && DoAllBlackRepliesLose(child, plies)) return true;
  }
  return false;
}
