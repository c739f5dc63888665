#pragma once
// Black pawns on the second rank: what a promotion would win, whether a
// White piece blockades a defended one, and whether a White move gives up
// the last guard of a promotion square. All read the board only; men
// lifted for a test are put back.

#include <cstdint>

#include "board/chessboard.h"

// The promotion of the Black pawn on (pawnFile, pawnRank) onto (targetFile,
// targetRank), by push or capture: out[0] 1 when no White man can take the
// new piece there (in check only the capture of the checker counts; no pin
// against the Black king broken), out[1] its value, 8 when safe, else 0. A
// White king next to the square counts only where Black does not guard it.
void TestSafeBlackPromotion(TChessboard* board, std::uint8_t* out, int pawnFile, int pawnRank, int targetFile,
                            int targetRank);

// The best safe promotion of a Black pawn: 8 for the push, 8 and the
// value of the White man a capture takes; 0 when none is safe.
std::uint8_t BestSafeBlackPromotionGain(TChessboard* board);

// A Black pawn on the second rank, defended by an unpinned Black pawn
// diagonally behind it, has a White bishop, rook, queen or knight standing
// in front of it.
bool IsWhitePieceBlockadingDefendedBlackPawn(const TChessboard* board);

// False when the White move from `fromSquare` to `toSquare` takes away the
// only White guard (king included, pinned men left out) of the promotion
// square of a Black pawn on the second rank with a free square in front,
// and the Black king is not in check after it; true otherwise (and when
// Black has no pawn).
bool KeepsGuardOnBlackPromotionSquares(const TChessboard* board, int fromSquare, int toSquare);
