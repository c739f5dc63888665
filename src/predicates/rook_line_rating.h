#pragma once
// How a White rook or queen commands the rank and the file through a square.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t ROOK_LINE_RANK_USABLE = 0x01;
inline constexpr std::uint8_t ROOK_LINE_FILE_USABLE = 0x02;
inline constexpr std::uint8_t ROOK_LINE_RANK_BACKED = 0x04;
inline constexpr std::uint8_t ROOK_LINE_FILE_BACKED = 0x08;
inline constexpr std::uint8_t ROOK_LINE_RANK_ROOK_ATTACKED = 0x10;
inline constexpr std::uint8_t ROOK_LINE_FILE_ROOK_ATTACKED = 0x20;
inline constexpr std::uint8_t ROOK_LINE_RANK_ROOK_NEAR_KING = 0x40;
inline constexpr std::uint8_t ROOK_LINE_FILE_ROOK_NEAR_KING = 0x80;

// The bits above for the rank and the file through (file, rank); the man on
// the square is lifted for the attack tests and put back.
std::uint8_t RateWhiteRookLinesThroughSquare(TChessboard* board, int file, int rank);
