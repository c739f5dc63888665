#pragma once
// The White pawn moves of the sea-snake generation: which captures of the
// Black pawn chain keep it locked, which advances are safe, their order,
// the moves of the White men the chain freed, and the test of a pawn's way
// to promotion. White to move; the board is left as it was.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"
#include "heuristics/sea_snake/node_pattern.h"

namespace sea_snake {

// The White pawn on (file, rank) taking onto (targetFile, targetRank):
// 0 refuse, positive keep, negative keep as a tempo capture.
int RatePawnCapture(const TChessboard* board, int file, int rank, int targetFile, int targetRank);

// Adds (file, rank) to the pawn list unless the pawn is reserved, blocked
// by a Black pawn on its file, or a pawn on the mirror file would need a
// neighbour it lacks.
void AddWhitePawnSquare(const TChessboard* board, TShortSquareList* pawns, int file, int rank);

// The safe advances of the listed White pawns (promotions queen, rook,
// bishop, knight); the number appended at out.
int AppendPawnAdvances(TChessboard* board, const TShortSquareList& pawns, int pendulum, TMove* out,
                       const TAllowedSquares* allowed, int remembered);

// Weights the pawn moves (captures that open no Black file first) and sorts
// them.
void SortPawnMoves(TChessboard* board, TMove* moves, int count);

// A Black man can stop the White pawn on (file, rank) on its way up (the
// men bound or on the excepted square do not count).
bool IsPawnPathContested(const TChessboard* board, int file, int rank, int excepted);

// The moves of the White men on the freed-men list that do not give Black
// more moves, then the moves of the root pawns, without the moves near the
// Black king that free it.
int ListFreedPawnMoves(TChessboard* board, TMove* out);

}  // namespace sea_snake
