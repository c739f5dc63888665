#pragma once
// Whether a White pawn runs to promotion and Black cannot stop it: the
// square rule against the Black king (with the squares the king can really
// walk to), a lone Black bishop that may reach the pawn's path in time, and
// the path itself. Pure tests of the board: a man lifted for a test is put
// back before they return.

#include <cstdint>

#include "board/chessboard.h"

// The squares the Black king reaches by king steps through squares White
// does not attack (its own square first, unless it is in check).
struct TKingReach {
  std::uint8_t m_ucSquares[64];
  std::uint8_t m_ucCount = 0;
};

// The White pawn on (file, rank) runs to promotion and Black cannot stop
// it. Black may have no figure but one bishop; the side to move is not
// looked at.
bool IsWhitePawnRunUnstoppable(const TChessboard* board, int file, int rank);

void ListBlackKingReachableSquares(TChessboard* board, TKingReach& out);

// The Black bishop on bishopSquare can stop the White pawn on (file, rank).
bool CanBlackBishopStopWhitePawn(TChessboard* board, int bishopSquare, int file, int rank);

// Breadth-first over bishop moves from the frontier squares (their map
// values set, the others negative): map[q] becomes the number of moves a
// Black bishop needs from q to a frontier square, through squares where
// White cannot take it; the bishop's own square (bishopSquare) is passable.
void FillBlackBishopDistanceMap(TChessboard* board, std::int8_t* map, const std::uint8_t* frontier, int frontierCount,
                                int bishopSquare);

// The White pawn just moved from (file, fromRank) to (file, toRank), Black
// to move: it runs to promotion, Black's knights allowed for.
bool IsPushedWhitePawnRunUnstoppable(TChessboard* board, int fromRank, int file, int toRank);

// The Black knight on knightSquare reaches a square that stops the pawn
// whose next square is (file, rank), in time.
bool CanBlackKnightStopWhitePawn(TChessboard* board, int knightSquare, int file, int rank);
// The same rules one pawn step later, from the knight's next square, never
// jumping back onto the square just left.
bool CanBlackKnightStopWhitePawnNextStep(TChessboard* board, int knightSquare, int file, int rank, int previousSquare);

// The first man below (file, rank) on its file is a White pawn that runs.
bool IsWhitePawnBelowSquareUnstoppable(const TChessboard* board, int file, int rank);
// Some White pawn on a rank above the square's runs.
bool HasUnstoppableWhitePawnAboveRank(const TChessboard* board, int square);
// Another White pawn of the pawn's rank, farther from the Black king, runs.
bool HasFartherUnstoppableWhitePawnOnRank(const TChessboard* board, int square);
