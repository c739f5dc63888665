#pragma once
// One- and two-ply searches over Black's replies. Moves are made on the
// board's child slot (parent set to the board); the board itself is never
// changed. A board with no plies left makes no move.

#include "board/chessboard.h"

// Black to move: the man on the square has a move that make-move accepts and
// after which White has no mate in one (a doubtful move counts). White to
// move: judged after a White pass, or, in check, after every White evasion
// (an evasion that takes the man, or leaves it without such a move, gives
// false).
bool CanBlackFigureMoveWithoutMateInOne(TChessboard* board, int square);

// Black to move: every reply make-move accepts lets White mate within two
// moves. A doubtful reply gives false. With no reply made: true when Black is
// in check (mate), false otherwise (stalemate). In one-colour play a pass
// counts as a reply.
bool AllBlackRepliesAllowMateInTwo(TChessboard* board);
