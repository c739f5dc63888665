#pragma once
// The first steps of the candidate filter: the promoted queen that SH_
// SAVEQUEEN/ROOK should keep, whether the precalculated data answer the
// node, and the tablebase step. The tablebase is outside data: it only
// orders the candidates and moves those it shows to draw, lose or mate too
// late behind the others; it never decides the node.

#include <cstdint>
#include <utility>

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/filter/filter_call.h"
#include "tablebase/distance_groups.h"

// Step 1: switches SH_SAVEQUEEN/ROOK on (and recomputes the key) when
// White's last move made a queen that Black cannot take and it is White's
// only figure.
void KeepPromotedQueen(TChessboard* board);

// Steps 2 and 3: true when the tablebase step ends the call (the list
// reduced to the moves the answer shows to mate within the plies or to
// win, those that mate first; the others behind them). The count of the
// call becomes the number of candidates kept.
bool ProbeRegisterAndTablebase(TFilterCall& call);

// The candidates the answer's groups show to mate within the board's
// plies or to win come first (the mating ones first), the others after;
// when none mates or wins, the moves shown to draw or to mate too late go
// behind the rest. The list stays a permutation. Returns (kept count,
// number of mating moves of the groups).
std::pair<int, int> PruneMovesByTablebaseDistances(const TChessboard* board, TMove* moves, int count,
                                                   const TTablebaseMoveGroups& groups);
