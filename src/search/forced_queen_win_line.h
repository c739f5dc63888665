#pragma once
// The forced queen-win line: White forces mate, or a queen promotion that
// Black cannot take at once, within four more White moves. One routine per
// ply, each calling the next by name, so that no depth travels with the
// board; the line also stops where the board's plies run out.

#include <cstdint>

#include "board/chessboard.h"

// White to move, the first attacker level: true when White mates in one,
// promotes to a queen that cannot be taken at once, or (more than one ply
// left) has a move after which every Black reply loses to the next level.
// The fourth attacker level only looks for the mate and the promotion.
bool ForcedQueenWinLineWhite(TChessboard* board);

// Black to move, the first opponent level (the body every opponent level
// shares): true when every Black reply loses to the first attacker level; no
// reply counts only as mate, a doubtful reply ends the line.
bool ForcedQueenWinLineFirstOpponent(TChessboard* board);
