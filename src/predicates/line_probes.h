#pragma once
// Line probes of the trapped-piece tests and the candidate filter: a last
// move that hits a Black queen, the White rook and queen moves that cut the
// board between a file and the Black king, and a Black move that gives up
// the guard of a White pawn's promotion square.
// They read the board only (a man lifted for a test is put back).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The move that produced the board attacks a Black queen, with the moved
// man or by the line it opened for a White slider.
bool DoesLastMoveAttackBlackQueen(const TChessboard* board);

// The legal moves of White's queen and rooks onto a file strictly between
// `file` and the Black king's file where Black cannot take the moved man;
// none when the king's file is at most one file away. Written to out in
// order (room for MAX_MOVES); the count is returned.
std::uint8_t ListWhiteLineMovesBetweenFiles(TChessboard* board, int file, TMove* out);

// The Black move (from, to) gives up the last guard of the promotion square
// of the White pawn on pawnSquare (seventh rank): the moving man guards that
// square now, no other Black man does (the king only when White does not
// guard it), and from its new square the man no longer covers it.
bool DoesBlackMoveAbandonPromotionSquare(const TChessboard* board, TMove move, int pawnSquare);
