#pragma once
// The node facts both scoring paths read, worked out before the path
// decision: the key White figure, the quick flag, the move number and the
// hint facts, the king-approach step, the figure counts, and the dynamic
// switch of SH_DONTLETFIGUREUNBLOCK. Two steps change the board for the
// rest of the line: the king-approach mode may end, and the dynamic switch
// may install a list of Black figures to keep blocked.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/probe_counters.h"
#include "board/short_square_list.h"
#include "heuristics/filter/filter_call.h"

void ComputeNodeFacts(TFilterCall& call);

// The filter call runs in no other one (the root preparation's own level
// aside), and neither a quicker-mate probe nor an iterative short-mate search
// encloses it: the dynamic kept-blocked switch is tried only then.
bool IsUnenclosedPlainFilterCall(const TProbeCounters& counters);

// The White bishops, rooks, queens and knights that cannot get out; their
// squares appended to the list when one is given.
int CountTrappedWhiteFigures(TChessboard* board, TShortSquareList* list);
// The first square of the box spanned by a and b (file by file, rank by
// rank) that is neither of them and that Black does not attack; 255 none.
std::uint8_t FindUnattackedSquareInBox(const TChessboard* board, int a, int b);
// With the White figure on s lifted, the king-approach step is s.
bool IsFigureOnKingRouteStep(TChessboard* board, int s);
// A move of the White figure on s after which the king still has an
// approach step.
bool FindFigureMoveKeepingKingRoute(TChessboard* board, int s, TMove* out);
// Black men next to the Black king other than its ordinary pawns.
int CountBlackFiguresNearBlackKing(const TChessboard* board);
// White can take a Black bishop, rook, queen or knight safely, or so that
// Black is in check or mated in one after a pass.
bool HasSafeCaptureOfBlackFigure(TChessboard* board);
bool HasBlackRookOrQueenOnListedSquare(const TChessboard* board, int n, const std::uint8_t* list);
// The most valuable figure of the board's kept-blocked list, 255 none.
std::uint8_t FindMostValuableBlockedBlackFigure(const TChessboard* board);
// Keeps only the entry of s in the kept-blocked list and its companions.
void KeepOnlyBlockedFigure(TChessboard* board, int s);
