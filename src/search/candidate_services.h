#pragma once
// Routines of White's candidate generation that the short solvers ask.
//
// TODO(White candidate generation): built from the short contracts the
// callers rely on; the module's own versions replace them. None claims
// anything it cannot know.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

// The current square of the tracked piece of the record (first candidate
// square, second candidate square, target, result, figure code); 255 when
// it is lost. Not built: only the two candidate squares are looked at.
std::uint8_t RelocateTrackedPiece(const TChessboard* board, const std::uint8_t* tracked);

// 0 when the square is within king distance 2 of the Black king, else the
// obstacles on the way from it toward the king. Not built: 3 for every
// square further away, so that no far square passes for an open one.
int CountObstaclesTowardBlackKing(const TChessboard* board, int file, int rank);

// From the square along its rank toward the Black king's file: the square
// of the first man met when it is a Black man other than the king pinned to
// its king, else 0.
int FindPinnedBlackPieceOnRank(const TChessboard* board, int square);

// A White pawn on the seventh rank can promote (push or capture) onto a
// square not next to the Black king and not attacked by Black.
bool HasWhitePawnSafePromotion(TChessboard* board);

// A White man other than the king stands diagonally below the square and is
// not pinned to its king. Not built: true, so that no Black pawn move is
// passed over on its account.
bool HasUnpinnedWhitePieceDiagonallyBelow(const TChessboard* board, int square);

// An unpinned Black piece pins a White man to the White king or can reach a
// square with a clear line to it. Not built: false.
bool BlackPieceTargetsWhiteKing(const TChessboard* board);

// The same after the Black move, made on a copy: 0 refused, 1 the move
// maker's doubt, else the test on the position after a White pass. Not
// built: 1.
int BlackPieceTargetsWhiteKingAfterMove(TChessboard* board, TMove move);

// The king-walk probes of a square (three variants): 1 when the White king
// can walk there and Black then loses; candidate squares when that depends
// on a king route; the inconclusive flag. Not built: 0 (no success), never
// inconclusive.
std::uint8_t ProbeSquareReachRecursive1(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive);
std::uint8_t ProbeSquareReachRecursive2(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive);
std::uint8_t ProbeSquareReachRecursive3(TChessboard* board, int file, int rank, std::uint8_t* tracked,
                                        TShortSquareList* candidates, bool* inconclusive);
