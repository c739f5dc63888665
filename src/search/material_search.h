#pragma once
// A bounded minimax over captures and promotions, on the child slots.

#include <cstdint>

#include "board/chessboard.h"

// True when White wins at least `threshold` points (FigureValueByType) within
// `plies` plies (at least 1; odd: White to move in this search), counting
// from `gainSoFar`. An edge limit of 2 or more switches the king-edge rules
// on (Black king steps toward the edge are not considered; a last White ply
// may win a figure after every reply); pass -1 (255) for off. The search
// stops where the board has no plies left to make a move.
bool CanWhiteWinMaterial(TChessboard* board, std::uint8_t plies, std::int16_t threshold, std::int16_t gainSoFar,
                         std::int8_t edgeLimit);

// The same, except that a White move's immediate success also needs the
// move's own gain to exceed one point; after such a move the search goes on
// as CanWhiteWinMaterial.
bool CanWhiteWinMaterialWithCapture(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                    std::int16_t gainSoFar, std::int8_t edgeLimit);

// The same without the edge rules, a promotion counting its value less one,
// and a win only when Black is left without a queen, rook, bishop or knight.
bool CanWhiteWinAllBlackOfficers(TChessboard* board, std::uint8_t plies, std::int16_t threshold,
                                 std::int16_t gainSoFar);
