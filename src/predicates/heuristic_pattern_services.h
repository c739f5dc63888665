#pragma once
// Move generators, goal searches and pattern tests of neighbouring modules
// that the board predicates ask.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The pseudo-legal moves of the man on the square when it belongs to the
// side to move (by the plies' parity), castling included; 0 for an empty
// square or a man of the other side. The flag is not read. out needs room
// for FIGURE_MOVES_CAPACITY moves.
std::uint8_t GenerateMovesOfFigureOnSquare(const TChessboard* board, int square, int flag, TMove* out);

// The goal searches. Nothing in the program sets the context's goal square
// (m_cGoalSquare stays negative), so these never reach a goal.
inline bool CanReachGoalWithinMoves(TChessboard* /*board*/, int /*moves*/) { return false; }
inline bool CanReachGoalWithinMovesVariant(TChessboard* /*board*/, int /*moves*/) { return false; }
inline bool CanReachGoalWithinFourMoves(TChessboard* /*board*/, int /*moves*/) { return false; }
