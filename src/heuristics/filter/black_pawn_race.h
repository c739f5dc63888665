#pragma once
// Whether White stops a running Black pawn: with a figure that reaches the
// pawn's path in time, or with a White pawn of its own that promotes first.
// Pure tests of the board: a man lifted for a test is put back.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

// A White bishop, rook, queen or knight can stop the Black pawn on the square.
bool CanWhiteFigureStopBlackPawn(TChessboard* board, int pawnSquare);
// The White rook (bishop) on the square reaches (file, rank) within the
// allowed moves (1 or more; two-move routes are looked at from 2 on).
bool CanWhiteRookReachSquareInMoves(TChessboard* board, int rookSquare, int file, int rank, int moves);
bool CanWhiteBishopReachSquareInMoves(TChessboard* board, int bishopSquare, int file, int rank, int moves);
// A White slider's line from (fromFile, fromRank) to (toFile, toRank) is
// free or can be made free: at most one man between, which White can take
// or which can step off the line.
bool IsWhiteSliderPathPassable(TChessboard* board, int fromFile, int fromRank, int toFile, int toRank);
// No unstoppable White pawn wins the race against the Black pawn on the square.
bool DoesNoWhitePawnOutrunBlackPawn(TChessboard* board, int pawnSquare);
// A lowest running Black pawn matches the White pawn on whitePawn, whose
// next square is nextSquare.
bool HasBlackRunnerMatchingWhitePawn(TChessboard* board, int whitePawn, int nextSquare);
// Appends the lowest running Black pawns that White cannot reach at once.
void ListLowestRunningBlackPawns(TChessboard* board, TShortSquareList* out);
