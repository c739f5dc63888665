#pragma once
// What the root takes from a tablebase answer: a root move after which the
// answer shows a draw or a win for Black cannot mate, so it is not
// searched. Nothing else: the answer never makes a move a key (a move it
// shows to win is still proven by the search), and it never ends a search.
//
// The answer is outside data, so it counts only when it is complete and
// agrees with itself for the exact position: a stored answer (no
// placeholder of a query under way or failed) that passes the record
// check, names exactly the board's legal moves (from, to, promotion kind),
// whose own result and distance are the best its moves give White, and
// whose moves that mate or stalemate are shown as what they are. An answer
// that would leave no legal move, or one that is missing or in doubt,
// leaves the list as it is.

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/root_move_filter_source.h"
#include "tablebase/solve_tablebase.h"
#include "tablebase/tablebase_records.h"

// White to move on the board. Removes from the list (order kept) every move
// the answer shows to draw or lose for White and returns the new count; the
// count unchanged when the answer does not count (see above). Moves of the
// list that are not legal are left for the caller.
int DropRootMovesLostByTablebase(const TTablebaseResult& answer, const TChessboard* board, TMove* moves, int count);

// The root preparation's look into the tablebase cache: with a service,
// LichessLevels or the problem's LICHESSLEVELS above 0, at most seven men
// and no global register serving the board, the cached answer for the board
// goes through DropRootMovesLostByTablebase. Nothing is asked here: the
// start of the solve asked already.
int FilterRootMovesByTablebase(const TSolveTablebase& tablebase, const TChessboard* board, TMove* moves, int count);

// The run's tablebase as the problem carries it to the root's preparation.
class TTablebaseRootMoveFilter final : public TRootMoveFilterSource {
 public:
  explicit TTablebaseRootMoveFilter(const TSolveTablebase& tablebase) : m_Tablebase(tablebase) {}
  int FilterRootMoves(const TChessboard* board, TMove* moves, int count) const override {
    return FilterRootMovesByTablebase(m_Tablebase, board, moves, count);
  }
  // The run's tablebase, for the candidate filter's step at the nodes.
  const TSolveTablebase& Tablebase() const { return m_Tablebase; }

 private:
  const TSolveTablebase& m_Tablebase;
};
