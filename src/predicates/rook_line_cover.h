#pragma once
// Can White win a Black man that steps onto a square, and is every square on
// a square's rank and file covered that way? Asked by the escape-square
// analyses of the heuristic choice.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// T is a target square, Q the square of the Black man that would move there.
// True when White cannot win a Black man on T; false when it can, with the
// winning attacker's square added to the list when it is a pawn or T is
// unguarded by Black. *outFlag: false for a pawn; else whether exactly one
// White man attacks T.
bool RecordCheapestWhiteAttacker(const TChessboard* board, int targetFile, int targetRank, int manFile, int manRank,
                                 bool* outFlag, TShortSquareList* list);

// Walks T's rank and file (lower files, higher files, lower ranks, higher
// ranks). True when some square there is not covered (the list is then
// restored), or a White rook or queen (mode 0) / a White figure (other
// modes) is met; false when all are covered, the list holding the attackers
// found. Empty squares next to Q are not tested.
bool HasUncoveredSquareOnRookLines(const TChessboard* board, int targetFile, int targetRank, int manFile, int manRank,
                                   std::uint8_t mode, TShortSquareList* list);
