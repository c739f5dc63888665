#pragma once
// The texts with which a solve reports: the found-so-far text of a running
// solve, the key moves with their check and mate marks, the solve time, and
// the boxes about a solve whose problem is no longer shown.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "session/solution_texts.h"

struct TChessProblem;

// The engine's found-so-far callback: a move with its text is added once to
// the problem's text ("Solutions found so far: " first, then ", "); a null
// text empties the problem's text. From any thread.
void FoundSoFarCallback(const TChessProblem* problem, TMove move, const char* moveText);
// The engine's dropped-reply callback of Black's-defence analysis: the
// refutation joins the problem's found-so-far text, as FoundSoFarCallback
// adds a move. From any thread.
void RefutationFoundCallback(std::uint32_t move, const char* moveText, std::int32_t problemId,
                             const std::string& description);
// A copy of the problem's found-so-far text.
std::string FoundSoFarText(std::int32_t problemId);
void ForgetFoundSoFarText(std::int32_t problemId);

// "Not found any solutions for #n" in the window's language.
std::string NoSolutionHeading(int moves);

// What the status line and the program log say of a solve that ended: the
// keys' text (their threat included), led by "Stopped; solutions found so
// far: " when a stop cut the solve short; without keys, that it was stopped
// first, or NoSolutionHeading of the n-mover; then " (<seconds> sec.)".
std::string SolveOutcomeText(bool stopped, const std::string& keys, int moves, std::uint64_t milliseconds);

// The status line of a main-variant play that the user stopped: that it
// was stopped, and where: after the last move on the board (numbered as
// the moves panel numbers it), or at the start position.
std::string MainVariantPlayStoppedText(const TChessboard* board);

// The boxes of a thread whose problem is no longer the one shown (GUI
// thread): the solutions it found (so far, when it was stopped), or the
// error it met.
// The moves are White's on the board (the problem's start board when none
// is given).
void ReportThreadCompleted(const TChessProblem* problem, const std::vector<TMove>& moves, bool stopped,
                           const TChessboard* board = nullptr);
void ReportThreadError(const TChessProblem* problem, const std::string& text);
