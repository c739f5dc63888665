#pragma once
// Small queries about the Black king's surroundings: men of a kind in a box
// around it, the men that bear on or defend the squares next to it, and its
// flight squares. A box of radius r is clamped to the board; the squares
// next to a king are its up to eight neighbours. Every man taken off for a
// count is put back before the call returns.

#include <cstdint>

#include "board/chessboard.h"
#include "board/legal_move_counts.h"
#include "board/short_square_list.h"

// The clamped box of radius r around a square.
struct TSquareBox {
  int m_iFileLo, m_iFileHi, m_iRankLo, m_iRankHi;
};
TSquareBox BoxAround(int square, int radius);

// White pawns on files kf-2..kf+2, ranks max(1, kr-2)..min(6, kr+1).
std::uint8_t CountWhitePawnsWithinTwoOfBlackKing(const TChessboard* board);
// White pawns on files kf-2..kf+2, ranks kr-2..min(6, kr+1); with the
// king on rank index 4 the band starts one rank below it.
std::uint8_t CountWhitePawnsAroundBlackKing(const TChessboard* board);
// White pawns on files kf-3..kf+3, ranks max(1, kr-3)..min(6, kr+1).
std::uint8_t CountWhitePawnsWithinThreeOfBlackKing(const TChessboard* board);
// White men other than pawns (the king counts) in the box of radius 1, 2, 3.
std::uint8_t CountWhiteFiguresWithinOneOfBlackKing(const TChessboard* board);
std::uint8_t CountWhiteFiguresWithinTwoOfBlackKing(const TChessboard* board);
std::uint8_t CountWhiteFiguresWithinThreeOfBlackKing(const TChessboard* board);
// Black men other than the plain pawn 0x82 within two of the Black king,
// the king itself not counted (a capture-only pawn counts).
std::uint8_t CountBlackFiguresWithinTwoOfBlackKing(const TChessboard* board);
// Black men (pawns included) on the squares within `radius` of the Black
// king, counted with the king taken off.
std::uint8_t CountBlackMenNearBlackKing(TChessboard* board, int radius);

// Black pawns on a2..h2 (scanning a1 upward, stopping at the first Black
// pawn beyond h2).
std::uint8_t CountBlackPawnsOnSecondRank(const TChessboard* board);
// White bishops and rooks shut in by their own blocked pawns, and knights
// whose every target holds a White pawn blocked by a Black man in front of
// it that has nothing to take.
std::uint8_t CountTrappedWhiteFigures(TChessboard* board);

// Distinct White men other than pawns that attack a square next to the
// Black king unpinned; the White king first when it stands within two of
// the Black king.
std::uint8_t CountWhiteFiguresCoveringBlackKingZone(const TChessboard* board);
// The same without the White king.
std::uint8_t CountWhiteFiguresAttackingBlackKingZone(const TChessboard* board);
// As CountWhiteFiguresCoveringBlackKingZone with White pawns too; the squares
// go to the list when one is given (its count cleared first).
std::uint8_t CollectWhiteMenCoveringBlackKingZone(const TChessboard* board, TShortSquareList* list);
// Appends the distinct squares of the Black men (pawns included, never the
// king) that attack a square next to the Black king unpinned; the list's
// count. A null list uses a local one.
std::uint8_t CollectBlackDefendersOfBlackKingZone(const TChessboard* board, TShortSquareList* list);
// The same without plain Black pawns (0x82).
std::uint8_t CollectBlackFiguresDefendingBlackKingZone(const TChessboard* board, TShortSquareList* list);

// With the Black king off its square: the squares next to (file, rank) on
// the board that hold no Black man and White does not attack.
std::uint8_t CountKingFlightSquaresAt(TChessboard* board, int file, int rank);
// CountKingFlightSquaresAt with the man on the square taken off as well.
std::uint8_t CountKingFlightSquaresWithout(TChessboard* board, int file, int rank, int square);
// With the Black king off: the squares at king distance exactly 2 that hold
// no Black man and White does not attack.
std::uint8_t CountBlackKingOuterFlightSquares(TChessboard* board);
// With the White king off: some square next to it holds no White man and
// Black does not attack it.
bool WhiteKingHasFlightSquareScan(TChessboard* board);
// CountBlackKingFlightsKingLifted's flights inside the board's inner 6 x 6 squares.
int CountBlackKingInnerFlightsKingLifted(TChessboard* board);
