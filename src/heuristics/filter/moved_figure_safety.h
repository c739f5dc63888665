#pragma once
// Can Black simply win the White man a candidate moved, and is such a loss
// only apparent (the capture is illegal, allows a mate, is answered so that
// Black freezes, or pulls a defender from the Black king)? The answer goes
// to two flags of the candidate's evaluation record.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_evaluation.h"

// before: the node; after: the board after the move (the record's
// m_pBoard). Sets m_bHangingMan; may clear it and set m_bSacrifice.
void AssessMovedFigureSafety(TChessboard* before, TMoveEvaluation& e, TMove move, TChessboard* after);

// Black takes the moved man on target with the man on capturer: 2 when the
// capture is illegal or allows a mate in one, 1 when it only escapes a mate
// by a check that uncovers a Black slider behind a White man, 0 otherwise.
std::uint8_t ClassifyBlackCaptureOfMovedFigure(TChessboard* after, int target, int capturer);

// Every Black capture on the square is answered by a White recapture that
// keeps heavy material and leaves Black's king walled in and its figures
// frozen; true when Black has no capture there.
bool AreAllBlackCapturesOnSquareAnswered(TChessboard* after, int square);

// After every Black capture on the square White has a checking move.
bool DoAllBlackCapturesOnSquareAllowCheck(TChessboard* after, int square);

// No man on the files around (file, rank) below it can stop a Black pawn
// going down the file: no White king or pawn there, no White figure there
// that is not trapped, no Black man on the file pinned off it (rank 0: the
// White king more than a step from the square).
bool HasNoFixedObstacleBelow(TChessboard* board, int file, int rank);
