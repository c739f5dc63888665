#pragma once
// The texts in which the solves and the analyses report White's key moves:
// each move with its check and mate marks, and the time a run took. The
// window's status line and the console share them.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"

// 0, or 1 + the mate quality when the move mates. The move is played on the
// board's child slot; the board itself stays as it is.
std::uint8_t MoveMateKind(TChessboard* board, TMove move);

// The moves as the status line lists them, ", " between them: the move text
// with the man of the board's from square, then "x" (mate, with the quality
// suffix of its kind when kinds are given), "++", "+" or "=" (stalemate).
std::string FormatSolutionMoves(TChessboard* board, const std::vector<TMove>& moves,
                                const std::vector<std::uint8_t>* kinds);

// The time in seconds: 3 decimals below one second, 2 below 60 s, 1 below
// 600 s, none from there on; a fraction of 0 is left out.
std::string FormatSolveSeconds(std::uint64_t milliseconds);
