#include "heuristics/choice/single_defence_keys.h"

#include "board/make_black_move.h"
#include "board/make_white_move.h"
#include "board/solve_control.h"
#include "heuristics/choice/white_move_analysis.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"
#include "problem/chess_problem.h"

namespace {

// The move and its single sound defence made on the board's child and
// grandchild; the board after the defence, or null.
TChessboard* AfterMoveAndSingleDefence(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return nullptr;
  TMove defence{};
  if (!HasSingleSoundBlackDefence(child, &defence)) return nullptr;
  TChessboard* after = CopyIntoChildSlot(child);
  if (after == nullptr || MakeBlackMove(after, defence, false) != MAKE_MOVE_MADE) return nullptr;
  return after;
}

}  // namespace

int ListWhiteMovesWithSingleDefence(TChessboard* board, TMove* out) {
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (IsSolveStoppedForAllThreads(board)) break;
    TChessboard* after = AfterMoveAndSingleDefence(board, moves[i]);
    // Exactly one Black man (plain pawns aside) keeps a move that avoids
    // mate in one after the defence. The count is the single-defence tests'
    // own, so both judge the same men.
    if (after != nullptr && CountBlackFiguresWithSafeMove(after) == 1) out[n++] = moves[i];
  }
  return n;
}

bool FindKeyMoveWithSingleDefence(TChessboard* board) {
  TMove keys[MAX_MOVES];
  const int count = ListWhiteMovesWithSingleDefence(board, keys);
  TChessProblem* problem = ProblemOf(board);
  for (int i = 0; i < count; ++i) {
    if (IsSolveStoppedForAllThreads(board)) return false;
    TChessboard* after = AfterMoveAndSingleDefence(board, keys[i]);
    if (after == nullptr) continue;
    TMove replies[MAX_MOVES];
    const int n = ListWhiteMovesOfSide(after, replies);
    if (!AnalyseWhiteMovesForHeuristicSelection(after, n, replies)) continue;
    if (problem != nullptr) {
      problem->m_setSeaSnakeOnlyAfter.clear();
      problem->m_setSeaSnakeOnlyAfter.insert(keys[i]);
    }
    return true;
  }
  return false;
}
