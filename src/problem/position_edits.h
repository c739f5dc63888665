#pragma once
// Edits of a problem's start position as a whole: swap colours, rotate,
// shift, and raise or lower the stipulation. A turn or shift that would
// lose a man or put a pawn on an edge rank is refused. After a change of the
// men the position is checked (an illegal result is accepted: the
// start-position test of the next solve reports it), the solved-positions store is moved to
// the new position, and the description records the edit so that a version
// of a known problem stays recognisable.

#include <cstdint>

#include "board/chessboard.h"

struct TChessProblem;

// Turns the squares upside down (rank r to 7 - r) and swaps the colour of
// every man, keeping its low six bits; nothing else of the board is touched
// (counts, king squares, lists, checkers): the caller recomputes them when
// it needs them. It lives here, below the heuristics that mirror positions
// too, because the problem's own colour swap needs it.
void MirrorBoardSwapColours(TChessboard* board);

// "Swap black and white": the description gains "B&Wh.swapped: " in front,
// again on every swap.
void SwapProblemColours(TChessProblem* problem);

// Why an edit of the men is refused: the position after it would lose a
// man pushed off the board, or stand a pawn on the first or last rank (a
// pawn that stood there already does not count).
enum class TPositionEditRefusal : std::uint8_t {
  NONE,
  MAN_OFF_BOARD,
  PAWN_ON_EDGE_RANK,
};

// "Rotate position 90°": a quarter turn clockwise (a1 to a8, a8 to h8). The
// description gains "Rotated 90°: ", which later turns count up to 270°;
// the fourth turn restores the first wording. A refused turn changes
// nothing.
TPositionEditRefusal RotationRefusal(const TChessboard* board);
TPositionEditRefusal RotateProblemPosition(TChessProblem* problem);

// Step +8 one rank up, -8 one rank down, -7 to 7 that many files (right
// for positive steps). Any other step changes nothing. A refused shift
// changes nothing.
TPositionEditRefusal ShiftRefusal(const TChessboard* board, int step);
TPositionEditRefusal ShiftProblemPosition(TChessProblem* problem, int step);

// Adds the moves (negative lowers) to the stipulation, kept within 1 to 599
// plies, on the problem and its start board.
void ChangeStipulation(TChessProblem* problem, int moves);
