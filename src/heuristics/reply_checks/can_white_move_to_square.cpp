/*
 * Answers false for any board and square without reading its arguments.
 */
#include "heuristics/reply_checks/can_white_move_to_square.h"

bool CanWhiteMoveToSquare(TChessboard*, int, int, int) { return false; }
