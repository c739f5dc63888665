#pragma once
// Material tests of the heuristic choice: how light White's force is,
// whether the precalculated data can take the ending over, the wrong bishop
// for White's rook pawns, and small counts around the Black king.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

bool IsWhiteMaterialLight(TChessboard* board);
bool SuitsReductionToGlobalRegisterPositions(const TChessboard* board);
std::uint8_t CountWhitePawnsOnSeventhRank(const TChessboard* board);
// (x, y) lies strictly between (x1, y1) and (x2, y2) on both axes.
bool IsStrictlyInsideBox(int x, int y, int x1, int y1, int x2, int y2);
// Appends the White queens, rooks, bishops and knights with a move that the
// list does not hold yet; the list's new count.
std::uint8_t CollectMobileWhiteFigures(const TChessboard* board, TShortSquareList* list);
// Sets or clears the board's wrong-bishop flag.
void UpdateWrongBishopRookPawnFlag(TChessboard* board);

// Whether SH_DONTLETBLACKQUEENCHECKTWICE stays in the chosen set.
bool NeedsBlackQueenCheckHeuristic(TChessboard* board);
