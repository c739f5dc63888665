#pragma once
// Special heuristics the user switches on for the solves of a problem, on
// top of those the program chooses and the problem's own options: the
// console's --heuristics and the heuristics dialog set them here, and the
// choice of the root adds them to the root board before the first pass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// Replaces the problem's switched-on heuristics by the SH_ word (0: none).
void SwitchOnSpecialHeuristics(TChessProblem* problem, std::uint32_t word);

// Adds the problem's switched-on heuristics to the board's SH_ word and
// recomputes its heuristics key.
void ApplySwitchedOnHeuristics(const TChessProblem* problem, TChessboard* board);

// The names of the SH_ table without their "SH_" prefix, lowest bit first
// (the unnamed bits left out).
std::vector<std::string> SpecialHeuristicShortNames();

// A comma-separated list of short names, in any letter case, read into an
// SH_ word. m_sUnknown holds the first name that is not in the table (an
// empty name counts as unknown); the word is then 0.
struct THeuristicNameList {
  std::uint32_t m_uWord = 0;
  std::string m_sUnknown;
  bool m_bValid = false;
};
THeuristicNameList ReadSpecialHeuristicNames(std::string_view list);
