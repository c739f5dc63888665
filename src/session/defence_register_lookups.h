#pragma once
// Black's-defence analysis asks two stores before it searches whether they
// already know the answer for every reply of the position (Black to move):
// the precalculated data (the global registers) and the problem's temporary
// register, completed by the short mate tests and the register proof of
// White key moves. Each answers only when it can vouch for every reply;
// a "no data" answer of the precalculated data is never taken for one.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "board/move_text.h"

// The global register's "a reply escapes" answer, and its "no answer".
inline constexpr std::int16_t DEFENCE_ESCAPES = 0;
inline constexpr std::int16_t DEFENCE_NO_ANSWER = -1;

// 0 when a reply escapes mate (the list holds it first), n > 0 when every
// reply is mated, n the longest mate in plies after a reply (the list holds
// a reply with that mate first), -1 without an answer (the list untouched).
// With `all` (the more exact analysis) the list goes on with every other
// reply that, like the first, holds out beyond the plies left or not.
std::int16_t FindDefenceFromGlobalRegister(TChessboard* board, std::vector<TLastMoveText>& list, bool all);

// The temporary register's answers.
inline constexpr std::uint8_t REGISTER_DEFENCES_FOUND = 0;
inline constexpr std::uint8_t REGISTER_EVERY_REPLY_MATED = 1;
inline constexpr std::uint8_t REGISTER_UNDECIDED = 254;

// 0 when defences were found (the list holds them), 1 when every reply is
// mated (the list holds the replies that hold out longest), 254 when the
// register cannot decide. `all` asks for the more exact analysis.
std::uint8_t FindDefenceFromTemporaryRegister(TChessboard* board, std::vector<TLastMoveText>& list, bool all);
