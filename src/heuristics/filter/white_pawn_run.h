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
