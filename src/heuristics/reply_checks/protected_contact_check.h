#pragma once
// A White queen checks the Black king from a square next to it that another
// White man guards and that no Black man besides the king can take: the
// shape of a queen mate or of a decisive queen check.

#include "board/chessboard.h"

namespace reply_checks {

// White to move. With valid piece lists only the listed queen is asked.
bool CanWhiteQueenGiveProtectedContactCheck(TChessboard* board);
// The same for the White queen on the square.
bool HasProtectedContactCheck(TChessboard* board, int square);

}  // namespace reply_checks
