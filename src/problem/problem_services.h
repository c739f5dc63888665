#pragma once
// Services of a problem and of the open collection for the solving threads
// and the window: the start board built for a thread count and the search
// of the collection for problems with the same position.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// Builds the start board for the thread count: THREADS n of the problem when
// given, else the preferred count, 0 meaning the physical cores (at most
// 255). Nothing changes when the board already fits; else a new plain board
// (one thread) or root board keeps the squares, the line above them (the
// parent and last move a start position's FEN gave, see start_history.h),
// the plies of the problem and the mode bits (0x4 added for more than one
// thread), and becomes the current board.
void SetThreadCount(TChessProblem* problem, std::uint8_t preferred);

// The root board's thread count before its last change; 0 with one thread.
std::int32_t GetPreviousThreadCount(TChessProblem* problem);

// The first other problem of g_ProblemFile (ascending numbers) with the same
// start squares as the problem of that number: "<number>. #<moves>
// <description>"; empty when there is none.
std::string FindSamePositionProblem(std::int32_t number);

// Placement text of the start board -> problem; of problems with one
// placement the one with the highest number.
using TPositionIndex = std::unordered_map<std::string, TChessProblem*>;
TPositionIndex BuildPositionIndex();

// "%d".
std::string FormatInt(std::int32_t value);

inline std::uint32_t GetRunOptions(const TChessProblem* problem) { return problem->m_nRunOptions; }
inline TChessboard* GetStartBoard(const TChessProblem* problem) { return problem->m_pStartBoard; }
inline const std::string& GetDescription(const TChessProblem* problem) { return problem->m_wsDescription; }
