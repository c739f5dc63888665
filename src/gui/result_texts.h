#pragma once
// The texts with which a solve reports: the found-so-far text of a running
// solve, the key moves with their check and mate marks, the solve time, and
// the boxes about a solve whose problem is no longer shown.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"

struct TChessProblem;

// The engine's found-so-far callback: a move with its text is added once to
// the problem's text ("Solutions found so far: " first, then ", "); a null
// text empties the problem's text. From any thread.
void FoundSoFarCallback(const TChessProblem* problem, TMove move, const char* moveText);
// A copy of the problem's found-so-far text.
std::string FoundSoFarText(std::int32_t problemId);
void ForgetFoundSoFarText(std::int32_t problemId);

// 0, or 1 + the mate quality when the move mates. The move is played on the
// board's child slot; the board itself stays as it is.
std::uint8_t MoveMateKind(TChessboard* board, TMove move);

// The moves as the status line lists them, ", " between them: the move text
// with the man of the board's from square, then "x" (mate, with the quality
// suffix of its kind when kinds are given), "++", "+" or "=" (stalemate).
std::string FormatSolutionMoves(TChessboard* board, const std::vector<TMove>& moves,
                                const std::vector<std::uint8_t>* kinds);

// The solve time in seconds: 3 decimals below one second, 2 below 60 s,
// 1 below 600 s, none from there on; a fraction of 0 is left out.
std::string FormatSolveSeconds(std::uint64_t milliseconds);

// "Not found any solutions for #n" in the window's language.
std::string NoSolutionHeading(int moves);

// What the status line and the program log say of a solve that ended: the
// keys' text (their threat included), led by "Stopped; solutions found so
// far: " when a stop cut the solve short; without keys, that it was stopped
// first, or NoSolutionHeading of the n-mover; then " (<seconds> sec.)".
std::string SolveOutcomeText(bool stopped, const std::string& keys, int moves, std::uint64_t milliseconds);

// The boxes of a thread whose problem is no longer the one shown (GUI
// thread): the solutions it found (so far, when it was stopped), or the
// error it met.
void ReportThreadCompleted(const TChessProblem* problem, const std::vector<TMove>& moves, bool stopped);
void ReportThreadError(const TChessProblem* problem, const std::string& text);
