#pragma once
// The depth loop of the position analysis: White's key moves in a position
// reached on the board (White to move), looked for at a rising set of depths,
// first from the problem's temporary register (a move whose every reply is
// a stored mate), then by the root solve at each depth. With one solution
// sought the loop ends at the first depth that gives a key, so the shortest
// mates come first; with all solutions every depth is tried and each key
// stays under the smallest depth at which it was found. The small routines
// that group the result text by depth live here too.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// The ply counts at which the position is searched, smallest first; the
// largest is always the plies left.
using TDepthSet = std::set<std::uint16_t>;
// The smallest depth at which each key was found.
using TMoveDepths = std::map<TMove, std::uint16_t, TMoveLess>;
// The texts of the keys under their depths.
using TDepthTexts = std::map<std::uint16_t, std::vector<std::string>>;

struct TDepthLoopArgs {
  TChessProblem* m_pProblem = nullptr;
  TChessboard* m_pBoard = nullptr;       // the analysed board
  const TChessboard* m_pRoot = nullptr;  // the root of its line
  TDepthSet m_Depths;
  bool m_bSkipRegisterStage = false;
  // The heuristics dialog is offered at every depth.
  bool m_bPromptEveryDepth = false;
  std::uint16_t m_usNodeFlags = 0;  // the board's node flags to start each depth with
};

// What the loop found: its callers' found flag, solution list and text.
struct TDepthLoopResult {
  bool m_bFound = false;
  TMoveList m_Solutions;
  std::string m_sText;
  TMoveDepths m_Depths;
};

// Runs both stages over the depths. The board's plies are left at the last
// depth tried. Throws what the start-position setup and the root solve throw.
void AnalyseAtDepths(const TDepthLoopArgs& args, TDepthLoopResult& result);

// White to move: the moves whose every reply the temporary register proves
// mated within the plies less two, the board itself being a stored mate;
// into the list when given (the first one is also returned), else only the
// first. None below roots of 10 plies, with fewer than 3 plies (outside a
// quicker-mate probe), or where the squares do not tell every right.
TMove FindRegisterMatingMoves(TChessboard* board, std::vector<TMove>* list);

// The number of depths, one less for each of the ranges 1, 2-3, 4-5 and
// 6-7 that holds one.
int CountLongDepths(const TDepthSet& depths);

// The text cut at its first "+", else at its first "x", else at its first
// "=": a move without its marks.
std::string StripMoveMarks(const std::string& text);

// The first text under the depth that equals t without its marks leaves
// the list; the list stays when emptied.
void RemoveMoveTextAtDepth(TDepthTexts& texts, const std::string& t, std::uint16_t depth);

// The key texts from the smallest depth on, ", " within a depth; before the
// first text of each later depth " (#n) " for the depth before (unless the
// register gave results) and " | ". The last group has no label.
std::string BuildDepthGroupedText(const TDepthTexts& texts, bool registerResults);

// The list in depth order, each depth in the map's order.
void SortSolutionsByDepth(TMoveList& list, const TMoveDepths& depths);
