#pragma once
// The position analyses behind the relaxation's choices: which weaker form
// a heuristic takes, and whether the list of Black figures kept blocked can
// be shortened instead of dropped. Asked with White to move; the position is
// left as it was found (a lifted man is put back, a trial move is made on
// the node stack).

#include <cstdint>

#include "board/chessboard.h"

// White's only figure is one queen, no pawn promotes by force, and the Black
// king on the edge has no free figure.
bool IsLoneQueenAgainstFixedFigures(TChessboard* board);
// After the edge heuristic is given up, the wider edge heuristic suits the
// position: White's attack is strong enough, or the Black king's area is
// quiet.
bool SuitsExtEdgeAfterEdgeRelax(TChessboard* board);
// A list holding a queen drops its bishops and knights. True when shortened.
bool DropMinorFiguresFromFiguresNotToUnblock(TChessboard* board);
// The men of the release list leave the list. True when some left and the
// list is not empty.
bool ReleaseFiguresNotToUnblock(TChessboard* board);
// The edge heuristics take the squares next to the corner in, when the
// pawns near the Black king's corner hold. True when set.
bool TrySetEdgeInclCorner(TChessboard* board);
// The Black king can walk two squares away over free, unattacked squares.
bool CanBlackKingRunTwoSquares(TChessboard* board);
// A Black pawn guarded by a Black figure can move or take.
bool HasGuardedBlackPawnThatCanMove(TChessboard* board);
// A White pawn promotes by force; a promotion's check answer is not asked.
bool CanWhitePawnPromoteByForceIgnoringChecks(TChessboard* board);
// White men with a legal move (after a Black pass on Black's move; in check,
// after the first king step White can make).
std::uint8_t CountMobileWhiteMen(TChessboard* board);
