#pragma once
// Small facts about the Black king's surroundings that the heuristic choice
// turns into its edge, corner and surrounded-king bits: how crowded its box
// is, whether its neighbours are fixed, where its nearest corner is, which
// White men eye it. Each reads the board only; a man lifted for a count is
// put back before the routine returns.

#include <cstdint>

#include "board/chessboard.h"

// Black has more than eight men besides the king and its own men wall it in
// within its 5 x 5 box (or crowd that box closely).
bool IsBlackKingWalledInByOwnMen(TChessboard* board);
// The Black man on the square cannot move: it is a listed locked figure, the
// king, or a pawn without a capture that a column of Black men blocks.
bool IsBlackManFixed(const TChessboard* board, int square);
// Every square next to the Black king holds a Black man.
bool IsBlackKingFullySurroundedByOwnMen(const TChessboard* board);
// The Black king off the edge with five or more fixed neighbours that close
// all but one side of its 3 x 3 box.
bool IsBlackKingHemmedByFixedMen(const TChessboard* board);
// The Black king on the edge away from its middle: the b2/g2/b7/g7 square of
// its nearest corner is empty and White does not attack it.
bool IsNearestCornerDiagonalSquareFree(const TChessboard* board);
// A White queen and four figures or more against a king on the second line
// with fewer than three flights: the extended edge is taken strictly.
bool SuitsStrictExtEdge(TChessboard* board);
// The distance from its corner within which the Black king is kept when
// White's bishops all run on one colour; 0 otherwise.
std::uint8_t ChooseKeepNearCornerDistance(const TChessboard* board);
// The neighbours of (file, rank) that White attacks.
std::uint8_t CountSquaresAroundAttackedByWhite(const TChessboard* board, int file, int rank);
// A White pawn next to the Black king, on the third rank or higher, guarded
// by another White pawn.
bool HasPawnGuardedWhitePawnNextToBlackKing(const TChessboard* board);
// A White queen or bishop on a diagonal of the Black king (men between not
// looked at).
bool IsWhiteQueenOrBishopOnBlackKingDiagonal(const TChessboard* board);
// A White knight or bishop on the first rank under a Black pawn, with no
// Black pawn beside that pawn and a Black rook or queen first above it.
bool HasFirstRankFigureBlockedUnderBlackHeavyPiece(const TChessboard* board);
// Black's one mobile man is a rook or queen and the king has no flight.
bool HasBlackOnlyOneHeavyPieceMove(TChessboard* board);
// When the edge bit is given up: true takes the surrounded king, false the
// extended edge.
bool PrefersAssertBlackKingSurrounded(TChessboard* board);
// A Black figure (the capture-only pawn included) is en prise: attacked at
// all, or, with the exchange flag, by more White men than it has sound guards.
bool IsBlackFigureEnPrise(TChessboard* board, bool exchange);
