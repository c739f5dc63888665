#pragma once
// The position tests of the heuristic choice that the relaxation asks too.
// Until the choice exists, the tests it has not built answer here; each
// answer only steers which weaker set the next pass takes, never what a
// pass proves.

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_move_patterns.h"  // IsBlackKingInCorner

// Material values of a side: queen 9, rook 5, bishop and knight 3, pawn 1.
int WhiteMaterial(const TChessboard* board);
int BlackMaterial(const TChessboard* board);
// White queens, rooks, bishops and knights.
int WhiteFigureCount(const TChessboard* board);
int BlackFigureCount(const TChessboard* board);
bool IsBlackKingOnEdge(const TChessboard* board);
// Black king's flight squares with the king lifted from its square.
std::uint8_t CountLiftedBlackKingFlights(TChessboard* board);

// Black figures not held by the figures-not-to-unblock list.
std::uint8_t CountFreeBlackFigures(const TChessboard* board);
// White men other than pawns (the king included) within four files and
// ranks of the Black king.
std::uint8_t CountWhiteMenWithinFourOfBlackKing(const TChessboard* board);
// White men other than pawns (the king included) within three files and
// ranks of the Black king.
std::uint8_t CountWhiteFiguresWithinThreeOfBlackKing(const TChessboard* board);
// Values of the listed Black figures next to the square that attack it; 0
// without SH_DONTLETFIGUREUNBLOCK.
std::uint8_t SumValueOfBlockedFiguresGuardingSquare(const TChessboard* board, int square);
// Every square next to the Black king holds a Black man.
bool IsBlackKingFullySurroundedByOwnMen(const TChessboard* board);
// Distinct White men other than pawns guarding a square next to the Black
// king; the White king counts when it stands within two squares of it.
std::uint8_t CountWhiteFiguresCoveringBlackKingZone(const TChessboard* board);
// A White queen can give a check after which it is safe.
bool CanWhiteQueenMoveSafely(TChessboard* board);

// Tests of the choice not built yet (see the .cpp).
bool CanWhiteRookOrQueenGiveUncapturableCheck(TChessboard* board);
bool PrefersAssertBlackKingSurrounded(TChessboard* board);
std::uint8_t IsQueenAgainstPawnBlockadePattern(TChessboard* board);
// The forced-mate parameter word for the board (0: the forced mate does not
// suit it), and setting it on the board.
std::uint16_t ChooseForcedMateParameters(TChessboard* board, int whiteMaterial, int blackMaterial, int flights);
void SetForcedMateParameters(TChessboard* board, std::uint16_t parameters);
// The forced-mate root's edge relaxation for a queen and bishop.
void RelaxEdgeForQueenAndBishop(TChessboard* board);
