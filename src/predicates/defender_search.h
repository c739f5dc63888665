#pragma once
// Geometric tests of defenders and lines: the first White man that guards a
// square (seeing through a pinned White man in front of a line piece), a
// clear path with one square ignored, and whether a Black line piece can
// step off a line.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t DEFENDER_BEHIND_PINNED = 128;

// The first White man that guards the square and may take there (its pin,
// if any, runs along the capture): the king next to it, then pawns (behind
// a pinned pawn, a bishop or queen further down the same diagonal), knights,
// diagonal rays, line rays. out = its square, + 128 when found behind a
// pinned White man. 1 found, 0 none.
std::uint8_t FindWhiteDefenderWithXRay(const TChessboard* board, int file, int rank, std::uint8_t* out);

// The two squares are a knight's jump apart, or share a line with every
// square strictly between empty, the ignored square counting as empty.
bool IsPathClearIgnoringSquare(const TChessboard* board, int ignoredFile, int ignoredRank, int fromFile, int fromRank,
                               int toFile, int toRank);

// The Black bishop, rook or queen on figureSquare (code given) can leave the
// line of direction (fileStep, rankStep): a free square beside it off that
// line (the queen: a neighbour with a free square beyond, or an empty or
// White neighbour more than one step from referenceSquare).
bool CanBlackLineFigureStepAside(const TChessboard* board, int referenceSquare, int figureSquare, TFigureCode code,
                                 int fileStep, int rankStep);
