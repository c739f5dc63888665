#pragma once
// How many of Black's replies give White an easy answer.

#include <cstdint>

#include "board/chessboard.h"

// Black to move: the replies (a pass in one-colour play) after which White
// mates at once or can take the moved man for free. A reply that make-move
// calls doubtful is not counted: White has no mate after it. Each reply is
// played on the board's child slot, which the call overwrites.
std::uint8_t CountBlackMovesAllowingMate(TChessboard* board);
