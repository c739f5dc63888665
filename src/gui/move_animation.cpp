/*
 * Plays a found move on the shown board in timed steps and carries the main-variant play from one
 * position to the next. AnimateMoveOnShownBoard lights the from square and returns; one timer
 * makes the move and runs the callback, a second puts the light out. ContinueMainVariantPlay then
 * solves the position shown or ends the play. Shared state is read afresh when a timer fires,
 * because the user may have moved on meanwhile.
 */
#include "gui/move_animation.h"

#include <QTimer>

#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "gui/busy_state.h"
#include "gui/control_refresh.h"
#include "gui/edit_history.h"
#include "gui/gui_state.h"
#include "gui/main_window.h"
#include "gui/shown_board.h"
#include "gui/solve_thread.h"
#include "gui/solving_commands.h"
#include "gui/window_state.h"
#include "predicates/side_move_lists.h"
#include "problem/shown_board_moves.h"
#include "search/progress_snapshot.h"

namespace {

constexpr int kAnimationMs = 800;
constexpr int kRegressionAnimationMs = 100;

bool SideToMoveHasMove(TChessboard* board) {
  TMove moves[MAX_MOVES];
  if (!board->IsWhiteToMove()) return BlackHasLegalMove(board) != 0;
  // For White the listed moves are filtered down to the legal ones, and what counts is whether any
  // remain.
  return DropIllegalWhiteMoves(board, moves, ListWhiteMovesOfSide(board, moves)) != 0;
}

}  // namespace

int AnimationPauseMs() {
  return WatchedThreads().m_bRegressionRunning.load() != 0 ? kRegressionAnimationMs : kAnimationMs;
}

void AnimateMoveOnShownBoard(std::int32_t problemId, TChessboard* board, TMove move,
                             std::function<void(TChessboard* after)> made) {
  Presentation().m_bAnimationRunning.store(1);
  if (g_MainWindow == nullptr) {
    Presentation().m_bAnimationRunning.store(0);
    return;
  }
  const int pause = AnimationPauseMs();
  const auto from = static_cast<std::int8_t>(move.m_ucFrom);
  const auto to = static_cast<std::int8_t>(move.m_ucTo);
  BoardView().m_cSelectedSquare = from;
  InvalidateMainWindow(false);
  // With the window as context, Qt drops the step if the window is destroyed first.
  QTimer::singleShot(pause, g_MainWindow, [problemId, board, move, from, to, pause, made] {
    // The light moves on only if the user has not selected another square during the pause.
    if (BoardView().m_cSelectedSquare == from) BoardView().m_cSelectedSquare = to;
    TChessProblem* problem = CurrentProblemOrNull();
    TChessboard* after = nullptr;
    // The captured board may be out of date, so it is compared with the shown one before use.
    // TryMakeMoveOnBoard stays last because it makes the move.
    if (problem != nullptr && problem->m_nId == problemId && g_ShownBoard == board && !IsCurrentProblemBusy() &&
        TryMakeMoveOnBoard(board, move)) {
      after = ChildSlotForWindow(board);
      PopRedoMove(after->m_LastMove, -1);
      ShowBoard(after, false, false);
    }
    SolvingState().m_bShownProblemSolving.store(0);
    InvalidateMainWindow(true);
    RefreshControls();
    // What follows the move is started before the animation counts as over.
    if (after != nullptr && made) made(after);
    Presentation().m_bAnimationRunning.store(0);
    QTimer::singleShot(pause, g_MainWindow, [to] {
      // A selection made since then belongs to the user and stays.
      if (BoardView().m_cSelectedSquare != to) return;
      BoardView().m_cSelectedSquare = -1;
      InvalidateMainWindow(false);
    });
  });
}

void ContinueMainVariantPlay() {
  if (Presentation().m_ucMainVariantAfterSolve.load() != 1) return;
  TChessboard* board = g_ShownBoard;
  // The line ends with the stipulation, or sooner with a mate or stalemate.
  if (board == nullptr || board->m_usPliesLeft == 0 || !SideToMoveHasMove(board)) {
    Presentation().m_ucMainVariantAfterSolve.store(0);
    RefreshControls();
    InvalidateMainWindow(true);
    return;
  }
  InvalidateMainWindow(true);
  StartSolving(false, 0);
}
