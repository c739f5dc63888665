#pragma once
// The moves of a MOVES section of a problem file: "e2-e4", "Ng1:f3",
// "e7-e8Q", "0-0", "0-0-0", read lexem by lexem.

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/problem_file_lexer.h"

// Reads one move at the cursor. False, with the cursor unchanged, when the
// next lexem is neither "0" nor two or three characters long (the list has
// ended). Castling is the side's: e1-g1 / e1-c1 for White, e8-g8 / e8-c8 for
// Black. Throws TTextError "Invalid 'from' position: ", "Invalid lexem
// encountered: ", "Invalid 'to' position: " (each + the lexem), "Hyphen
// expected.", "Incorrect castling symbol: " + lexem, or "Unknown figure
// letter: " for a promotion letter.
bool ParseMoveListMove(const TChessboard* board, TTextCursor& cursor, TMove& move, bool whiteToMove);
