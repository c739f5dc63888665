#pragma once
// Small classes of White moves the sea-snake generation adds, and its
// short mate tests. White to move; the board is left as it was.

#include "board/chessboard.h"
#include "board/move.h"

namespace sea_snake {

// Appends (from count) the checking captures of a Black pawn by a White
// figure that Black can only answer with king steps White can repeat; the
// new count.
int AppendCheckingPawnCaptureCycles(TChessboard* board, int count, TMove* out);

// Appends (from count) the moves of the men the sort indications name that
// leave the squares they keep from the Black men they watch guarded (by
// another man, or out of those men's reach); none listed twice; the new
// count.
int AppendIndicatedPieceMoves(TChessboard* board, int count, TMove* out);

// Appends (from count) the moves of the White rook on rookSquare, a
// first-rank square, that are not listed yet; the new count.
int AppendFirstRankRookMoves(TChessboard* board, int rookSquare, int count, TMove* out);

// The mate probe of the promotion-capture shuttle: a mate within seven
// plies (and the plies left), searched with the pattern off.
bool ProbePromotionShuttleMate(TChessboard* board);

// A short mate by the plies left (1 to 11), or, in a longer line, a pinned
// Black mover whose evasions lose.
bool TryShortMateByPlies(TChessboard* board);

}  // namespace sea_snake
