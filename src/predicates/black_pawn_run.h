#pragma once
// Can a Black pawn run down its file to promotion against White's men? The
// pawn classifications of the candidate filter build on the answer.

#include <cstdint>

#include "board/chessboard.h"

// Result bytes of EvaluateBlackPawnRun.
inline constexpr std::uint8_t PAWN_RUN_STOPPED = 0;
inline constexpr std::uint8_t PAWN_RUN_RUNS = 1;
inline constexpr std::uint8_t PAWN_RUN_TAKEN = 254;      // White can take it now
inline constexpr std::uint8_t PAWN_RUN_UNDECIDED = 255;  // defended or undecided

// Bit added to the defender's square when it is pinned to the White king.
inline constexpr std::uint8_t DEFENDER_PINNED = 64;

// The first White man other than the king that guards the square: pawns,
// knights, diagonal rays (up-right, down-right, up-left, down-left), then
// straight rays (down, up, left, right). *outSquare is its square, plus
// DEFENDER_PINNED when the pin rule forbids its capture onto the square.
bool FindWhiteNonKingDefenderOfSquare(const TChessboard* board, int file, int rank, std::uint8_t* outSquare);

// The run of the Black pawn on (file, rank) by the side to move. With
// outFlag given, a walk stopped by a White figure that Black may still get
// round sets *outFlag to 1 (the result is then PAWN_RUN_STOPPED); *outFlag is
// not cleared. Read only.
std::uint8_t EvaluateBlackPawnRun(const TChessboard* board, int file, int rank, std::uint8_t* outFlag);

// The running-pawn test of the classifications: true when the run result is
// PAWN_RUN_RUNS. *outFlag is cleared first, then set as above. Read only.
bool IsBlackPawnRunning(const TChessboard* board, int file, int rank, std::uint8_t* outFlag);
