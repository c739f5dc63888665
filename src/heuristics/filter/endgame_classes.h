#pragma once
// The endgame classes the path decision reads and both scoring paths read
// again as node facts: the lone White queen, the Black pawn race, the queen
// on the Black king's diagonal, a capture into a pawn race, a rook facing
// split Black pawns. Every test leaves the board as it found it.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/filter/filter_call.h"

// 1 when Black's king is exposed to White's lone queen, -1 when a kept-
// blocked Black side gets an unstoppable pawn, 0 otherwise.
std::int8_t ClassifyLoneQueen(TChessboard* board);

// 0, 1 (a Black pawn runs and the Black king has room) or 255 (the same
// while a White pawn runs too).
std::uint8_t ClassifyBlackPawnRace(TChessboard* board);

// A Black pawn on the files next to (file, rank) and on a rank above it, up
// to the seventh.
bool IsBlackPawnAheadOnNearFiles(const TChessboard* board, int file, int rank);

// The lowest Black pawn that White's men below cannot stop (squares 0..31),
// 255 when none.
std::uint8_t FindUnstoppableBlackPawn(TChessboard* board);

bool IsQueenOnBlackKingDiagonal(TChessboard* board);
bool AreFreeBlackPawnsFarFromQueen(TChessboard* board);
bool CanWhiteCaptureIntoPawnRace(TChessboard* board);
bool IsRookFacingSplitBlackPawns(const TChessboard* board);
// SH_KEEPKINGONTHEEDGE or SH_KEEPKINGWITHINEXTEDGE, or (with the flag)
// SH_ASSERTBLACKKINGSURROUNDED.
bool HasBlackKingConfinementHeuristic(const TChessboard* board, bool withSurrounded);

// The classes in the filter's order into the call's facts (the locked-
// position flag left unasked).
void ClassifyEndgame(TFilterCall& call);
