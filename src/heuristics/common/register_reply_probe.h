#pragma once
// Settles a position with Black to move from the registers alone: every
// legal reply is looked up in the problem's temporary register and, where
// the board is covered, in the precalculated data. No reply is searched.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t REPLY_PROBE_ESCAPES = 0;      // a reply is known to escape, or stalemate
inline constexpr std::uint8_t REPLY_PROBE_ALL_MATED = 1;    // every reply known mated in time
inline constexpr std::uint8_t REPLY_PROBE_UNDECIDED = 255;  // the registers cannot tell

// Black to move; the second argument is not read.
std::uint8_t ProbeGlobalRegisterAfterBlackMoves(TChessboard* board, int unused);
