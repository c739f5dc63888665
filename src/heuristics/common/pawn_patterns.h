#pragma once
// Pawn patterns of the heuristic choice: Black pawns whose every move only
// feeds White's bishops, and a lone queen against a blockade of pawns round
// the Black king.

#include <cstdint>

#include "board/chessboard.h"

// Black's men other than the king have no safe move and more than two
// Black pawns can only step onto squares a White bishop takes.
bool AreBlackPawnMovesLosingToBishops(TChessboard* board);
// Every Black figure (capture-only pawns included) or every Black pawn goes
// to the figures-not-to-unblock list; the number the list took.
std::uint8_t AddBlackFiguresToFiguresNotToUnblock(TChessboard* board);
std::uint8_t AddBlackPawnsToFiguresNotToUnblock(TChessboard* board);
// 1 for a White queen and pawns against a Black king on the second line
// walled in by a pawn chain with the White king held on the first rank;
// 255 when that king stands on the fourth rank; 0 otherwise.
std::uint8_t IsQueenAgainstPawnBlockadePattern(TChessboard* board);
