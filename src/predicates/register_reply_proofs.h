#pragma once
// What the registers already know of every Black reply: a stored mate of
// the temporary register's main table, a mate in one or two, or a mate of
// the precalculated data. Nothing is searched beyond two moves.

#include <cstdint>

#include "board/chessboard.h"
#include "board/global_register.h"

inline constexpr std::uint8_t EVERY_REPLY_MATED = 1;
inline constexpr std::uint8_t SOME_REPLY_ESCAPES = 0;
inline constexpr std::uint8_t REPLIES_UNDECIDED = 255;

// Black to move: EVERY_REPLY_MATED when every legal reply is known mated
// within plyLimit plies of White's (0: the board's plies less one);
// SOME_REPLY_ESCAPES when a reply is known to escape (a stored no-mate, a
// longer mate in the data, or a reply make-move finds doubtful);
// REPLIES_UNDECIDED when some reply is known neither way. No reply at all:
// mated in check, escaping in stalemate. "No data", doubtful and unknown
// answers decide nothing, and the precalculated data are asked only where
// neither side keeps a castling right and no en-passant capture is open.
std::uint8_t EveryBlackReplyMatedViaRegisters(TChessboard* board, std::uint16_t plyLimit);

// The global register to ask about a position after a Black reply, pinned
// (hand it back with TouchGlobalRegister), or null: the one make-move found
// usable at the node; else, for at most six men, the one of the position's
// type while a reduced scorer asks about small endings.
TGlobalRegister* FindGlobalRegisterForReply(const TChessboard* reply);
