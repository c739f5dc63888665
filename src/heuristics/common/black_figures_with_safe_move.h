#pragma once
// Black figures (queens, rooks, bishops, knights and the capture-only pawn)
// with a safe move: a legal move after which White has no mate in one, a
// move the make-move calls doubtful counting too. With White to move Black
// is asked after a White pass; when that pass was made in check the
// checking figure counts at once and any other figure with a legal move
// counts. Moves are made on child slots; the board is as it was on return.

#include <cstdint>

#include "board/chessboard.h"

// The most the full count reports.
inline constexpr int SAFE_MOVE_FIGURES_CAP = 127;

// The figures with a safe move, counting stopped at cap.
std::uint8_t CountBlackFiguresWithSafeMoveUpTo(TChessboard* board, int cap);

// Some Black figure has a safe move (the count stopped at the first).
inline bool HasBlackFigureWithSafeMove(TChessboard* board) { return CountBlackFiguresWithSafeMoveUpTo(board, 1) != 0; }
