#pragma once
// How a set of special heuristics reads: the name of each bit with the
// detail of its parameters, as the moves log, the status line, the program
// log, the progress panel, the heuristics dialog and the find dialog show it.

#include <cstdint>
#include <set>
#include <string>

struct TChessboard;

// "D4" for a square below 64; the fallback (empty when none) for a byte
// with bit 6 or 7 set.
std::string SquareToText(std::uint8_t square, const char* fallback = nullptr);

// The detail of one bit under the board's search context and problem
// ("STRICT", "#1", "C3f"); empty without a board and for a bit without one.
std::string SpecialHeuristicDetail(std::uint32_t value, const TChessboard* board);

// One bit as the texts show it: its name, then "(" + detail + ")" when it
// has a detail; the strict king-edge forms read "SH_DONTLETKINGMOVE" and
// "SH_DONTLETKINGMOVE(excptns)".
std::string SpecialHeuristicItemText(std::uint32_t value, const TChessboard* board);

// The value of every set bit of the word, lowest first.
void SpecialHeuristicBitsToSet(std::uint32_t word, std::set<std::uint32_t>& bits);

// The board's SH_ word as "SH_DONTLETKINGMOVE, SH_FINDFORCEDMATE(#1)". With
// quickModeRequested the implicit quick mode is named when it applies.
std::string SpecialHeuristicsText(const TChessboard* board, bool quickModeRequested);

// What the problem keeps as the text of the heuristics its root chose:
// "none" for a board solved without special heuristics.
std::string ProblemHeuristicsText(const TChessboard* board);
