#pragma once
// A move the engine found, played on the shown board as the user sees a move
// made: its from square lights up, after a pause its to square and the move
// is made, and after another pause the light goes out. And the play of
// command 164, which solves and shows the whole main variant: after each move
// played the analysis of the position reached starts, until the line ends.
// GUI thread only.

#include <cstdint>
#include <functional>

#include "board/chessboard.h"
#include "board/move.h"

// The pause of an animation step: 800 ms, 100 ms while a regression test runs.
int AnimationPauseMs();

// Plays the move of the problem on the board. The move is made only while
// the problem is shown, the board is the shown one and the problem is idle;
// `made` then runs with the board after it (before the light goes out).
// Presentation().m_bAnimationRunning is set while the move is pending.
void AnimateMoveOnShownBoard(std::int32_t problemId, TChessboard* board, TMove move,
                             std::function<void(TChessboard* after)> made);

// The main-variant play goes on after a move was played: the analysis of
// the position shown starts, or the play ends when no ply is left or the
// side to move has no move (mate or stalemate).
void ContinueMainVariantPlay();
