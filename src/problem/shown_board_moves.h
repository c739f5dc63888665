#pragma once
// The moves the user makes on the board the main window shows: the game's
// initial position and a user's move checked against the generated moves
// before it is played on the next ply slot.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The first ranks of the game, a1 to h1 and a8 to h8.
inline constexpr TFigureCode WhiteBackRank[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                                 WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
inline constexpr TFigureCode BlackBackRank[8] = {BLACK_ROOK, BLACK_KNIGHT, BLACK_BISHOP, BLACK_QUEEN,
                                                 BLACK_KING, BLACK_BISHOP, BLACK_KNIGHT, BLACK_ROOK};

// Writes the men of the game's initial position, the king squares e1 and
// e8 and no checkers. Other squares, counts and lists are left as they are:
// callers pass an empty board and run CheckPositionLegality afterwards.
void SetInitialPosition(TChessboard* board);

// True when the man on the move's from square belongs to the side to move,
// the move (from, to, promotion kind) is among that man's generated moves,
// and playing it on the board's child slot succeeds; the child then holds
// the position after the move, with the board as parent. False, with the
// board unchanged (the child slot may be overwritten), for anything else,
// also when the board has no ply left or no search context.
bool TryMakeMoveOnBoard(TChessboard* board, TMove move);

// Black to move, not in check and without a legal move: every generated
// Black move is tried on the board's child slot. False for White to move
// and for a board without a ply left or a search context.
bool IsBlackStalemated(TChessboard* board);

// Boards in the chain from the board through its parents; 0 for null.
int CountLineBoards(const TChessboard* board);
