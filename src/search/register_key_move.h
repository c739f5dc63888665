#pragma once
// What the analyses learn from what is already known, without a search: a
// White move proven to mate within some plies because every Black reply is
// a stored mate (temporary register), a mate in one, or a mate in the
// precalculated data (global register); and whether a position is a stored
// mate.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// AllBlackRepliesMateInRegisters's plies that make each lookup use the
// reply position's own plies.
inline constexpr std::uint16_t OWN_PLIES = 0xFFFF;

// A proven answer (every reply lost), a refutation, or neither.
inline constexpr std::int8_t REPLIES_PROVEN = 1;
inline constexpr std::int8_t REPLIES_REFUTED = 0;
inline constexpr std::int8_t REPLIES_UNPROVEN = -1;

// White to move: a White move after which every Black reply is proven
// mated within plies - 2, or the null move (from == to) when none is known.
// Plies 0 means the board's own plies left. Boards whose root lies 9 plies
// deep or less, boards of 2 plies or less outside a quicker-mate probe with
// extra moves, and boards the register cannot compare get no key at all.
TMove FindKeyMoveFromRegisters(TChessboard* board, std::uint16_t plies);

// Black to move: proven when every legal reply leaves a position proven
// mated within the plies (no reply at all: mate when in check, refuted when
// stalemated), refuted when some reply is known not to be, unproven
// otherwise. Plies counts what is left after the reply, 0 meaning the
// board's plies left minus 1, OWN_PLIES the reply position's own.
std::int8_t AllBlackRepliesMateInRegisters(TChessboard* board, std::uint16_t plies);

// 1 when the temporary register holds the board as a mate within its own
// plies left (the main table: a mate stored under a heuristics key alone
// does not count), else 0.
std::uint8_t LookupTemporaryRegisterForPlies(TChessboard* board);
