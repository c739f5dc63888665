#pragma once
// The Black pawns White attacks, can win or that Black cannot save, and how
// near the White king stands to the weak ones: one pass over the Black
// pawns of the board or of a list.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// Sets the seven counters (nearest distances start at 8: none) and returns
// the total number of White attackers over the examined pawns. With a list,
// only its squares that still hold a Black pawn are examined. The board is
// unchanged afterwards.
std::uint8_t SurveyAttackableBlackPawns(TChessboard* board, std::uint8_t* attacked, std::uint8_t* winnable,
                                        std::uint8_t* nearestFreePawn, std::uint8_t* nearestUnguardedPawn,
                                        std::uint8_t* attackedLow, std::uint8_t* winnableLow, std::uint8_t* lostLow,
                                        const TShortSquareList* list);

// White's man on `from` takes the Black pawn on `pawn` without letting a
// Black pawn of the second rank promote onto a square White then leaves
// unguarded (unless the capture checks the Black king).
bool IsBlackPawnCaptureSafe(TChessboard* board, int from, int pawn);
