#pragma once
// Weighing White's moves before a node walks them: byte 3 of each move gets a
// weight (read as a signed byte, ascending order tries first) and the list is
// sorted. Every move is made on the board's child slot to be weighed.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Weights written into byte 3.
inline constexpr std::uint8_t WEIGHT_REFUSED = 127;       // refused by MakeWhiteMove: sorts last
inline constexpr std::uint8_t WEIGHT_MATE = 128;          // -128: mates at once
inline constexpr std::uint8_t WEIGHT_WINS_ROOK = 192;     // -64: takes a rook, White's queen stays safe
inline constexpr std::uint8_t WEIGHT_STRONG_CHECK = 224;  // -32: double check or an untakable queen check
inline constexpr std::uint8_t WEIGHT_CHECK = 248;         // -8: base of a checking move
inline constexpr std::uint8_t WEIGHT_MATE_THREAT = 252;   // -4: base of a quiet move threatening mate in one
inline constexpr std::uint8_t WEIGHT_QUIET = 0;           // base of any other quiet move

// White to move. Weighs every move (checks, mate threats, queen promotions,
// figures left en prise, Black pawns about to promote), sorts the whole
// array and returns how many moves MakeWhiteMove accepted. A board with no
// plies left makes no move: every weight is then WEIGHT_REFUSED.
std::uint8_t WeighAndSortWhiteMoves(TChessboard* board, std::uint8_t count, TMove* moves);

// White to move. Mating moves first, then rook captures that keep the queen
// safe, then strong checks; other accepted moves keep their byte 3. Sorts
// and returns the number of accepted moves.
std::uint8_t WeighAndSortWhiteMovesMatesFirst(TChessboard* board, TMove* moves, std::uint8_t count);
