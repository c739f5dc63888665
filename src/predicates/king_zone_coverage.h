#pragma once
// What a Black reply does to the men around it: zone squares a line mover
// covers, how the attacked Black men fare, lines the reply opens, whether a
// moved piece that should stay blocked found a good square, and knight
// forks of the White king. Reads only; what is lifted is put back.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Distinct squares of the zone of the centre (its square and its
// neighbours) that the man on the square reaches by walking its lines
// toward the centre; each walk stops after its first occupied square. 0 for
// a man without line moves.
std::uint8_t CountKingZoneSquaresCoveredByMan(const TChessboard* board, int centre, int square);

// Over the listed squares (the from-square of the last move and empty
// squares skipped): the largest rank of a man that is lost (U) and of one
// that is guarded (G); -G when nothing is lost, U - G when G exceeds U,
// else U. Minor pieces rank 3 when no rook or queen is left and extra is 0.
std::int8_t ScoreThreatenedMenOnSquares(TChessboard* board, std::uint8_t count, const std::uint8_t* squares,
                                        const std::uint8_t* flags, std::uint8_t extra);

// The Black men White now wins through the squares the last Black move
// vacated (both squares of an en-passant capture): their squares and the
// sliders that win them; returns the count.
std::uint8_t CollectLinesOpenedByLastMove(TChessboard* board, std::uint8_t* squares, std::uint8_t* sliders);

// The Black bishop, rook, queen or knight the move put on its to-square has
// at most one way out, was not given up cheaply, and its lines reach a
// White man worth at least as much or a square where it would be safe.
bool IsMovedBlackPieceConfined(TChessboard* board, TMove move);

// A Black knight can jump, onto a square White does not attack, to where it
// checks the White king and attacks the square.
bool CanBlackKnightSafelyAttackSquare(TChessboard* board, int square);
