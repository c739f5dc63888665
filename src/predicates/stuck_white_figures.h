#pragma once
// White figures that cannot get out: walled in by White men, or a knight
// whose every jump is closed.

#include <cstdint>

#include "board/chessboard.h"

// The White figure on the square is stuck: IsWhiteFigureBlocked holds, or it
// is a knight whose every knight square is closed. A knight square is closed
// when it holds a White pawn that can neither push nor take, the White king
// without a free neighbour square, or a White figure walled in by White men;
// and when it is empty or holds a Black pawn (or king) that Black attacks
// and that a Black pawn would take back, or that no other unpinned White man
// bears on. A Black piece there can be taken: open. The board is restored.
bool IsWhiteFigureStuck(TChessboard* board, int square);

// The White bishops, rooks, queens and knights that are stuck.
std::uint8_t CountBlockedWhiteFigures(TChessboard* board);
