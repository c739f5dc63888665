#pragma once
// The short local mate search that decides whether the rule against a Black
// queen's repeated checks is worth keeping: on a copy of the root, with the
// Black king held to the edge and a Black queen's repeated checks not
// counted as a defence, does White mate within 13 plies (15 with at most
// six men)? The search fills a register of its own, which is swapped in for
// the problem's and dropped afterwards, so none of its results (which rest
// on the rules above) reaches the solve.

#include <cstdint>

#include "board/chessboard.h"
#include "board/special_heuristic_bits.h"

// The sub-search's SH word: the edge rule alone.
inline constexpr std::uint32_t QUEEN_CHECK_SUB_SOLVE_HEURISTICS = SH_KEEPKINGONTHEEDGE;

// The sub-search's plies at its root: 15 with at most six men, else 13.
std::uint16_t QueenCheckSubSolvePlies(const TChessboard* root);

// The sub-search board prepared from the root in the root's search context:
// the node-stack slot above the root's line, no parent, the sub-search's
// plies and SH word with its heuristics key. The root has fewer plies than
// the stack's last slot.
TChessboard* PrepareQueenCheckSubSolveBoard(const TChessboard* root);

// White to move (odd plies) or Black to move (even plies): White mates
// within the board's plies under the rules above.
bool FindMateWithQueenCheckRule(TChessboard* board);

// The whole sub-solve on the root: true when White mates (false, too, for a
// line too long to leave a slot above it). The root, the problem's register
// and the line's root and edge strictness are as before on return.
bool RunQueenCheckSubSolve(TChessboard* root);
