#pragma once
// Two small classes of White moves the sea-snake generation adds, and its
// short mate test by the plies left. White to move; the board is left as
// it was.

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

// A short mate by the plies left (1 to 11), or, in a longer line, a pinned
// Black mover whose evasions lose.
bool TryShortMateByPlies(TChessboard* board);

}  // namespace sea_snake
