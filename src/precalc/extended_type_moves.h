#pragma once
// The moves of the placements the generation of an extended type visits:
// every man of both sides, pawns with their double steps, promotions and en
// passant, no castling (the walled-in boards have no castling rights),
// judged by the rules of chess alone.

#include <cstdint>

#include "board/placement_attacks.h"

struct TExtMove {
  std::uint8_t m_ucFrom;
  std::uint8_t m_ucTo;
  std::uint8_t m_ucPromotion;  // the figure code promoted to, 0 for none
};

// Room for every move of one side of a placement.
inline constexpr int EXT_MOVE_ROOM = 256;
// No en-passant square.
inline constexpr int EXT_NO_EN_PASSANT = 255;

// The legal moves of the side; `enPassant` is the square a pawn of the
// other side has just passed by its double step (EXT_NO_EN_PASSANT: none).
int GenerateExtendedLegalMoves(const std::uint8_t* squares, bool white, int enPassant, TExtMove* out);
// The placement after a move, en passant and promotion included.
void PlayExtendedMove(const std::uint8_t* before, TExtMove move, std::uint8_t* after);
// The square a move passed by a pawn's double step, else EXT_NO_EN_PASSANT.
int EnPassantSquareAfter(const std::uint8_t* before, TExtMove move);
// White to move: a move mates at once.
bool IsWhiteMateInOneOnPlacement(const std::uint8_t* squares);
