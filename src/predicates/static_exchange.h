#pragma once
// Static exchange on one square from two attacker lists: the sides take in
// turn, each with its least valuable man that can take at once, and each
// may stop when going on would lose.

#include <cstdint>

#include "board/attacker_lists.h"
#include "board/chessboard.h"

// Filled by the caller; the exchange consumes both lists (every man used is
// removed, and a man behind it becomes usable), so the record is spent
// afterwards.
struct TStaticExchange {
  const TChessboard* m_pBoard;                         // gives each listed man's figure code
  std::uint8_t m_ucAttackers[ATTACKER_LIST_CAPACITY];  // entries of the side that takes first
  std::uint8_t m_ucAttackerCount;
  std::uint8_t m_ucDefenders[ATTACKER_LIST_CAPACITY];  // entries of the side that takes back
  std::uint8_t m_ucDefenderCount;
};

// Material the attackers win (0 or more) when their first capture takes a
// man worth value.
std::uint8_t StaticExchange(TStaticExchange* exchange, std::uint8_t value);

// The value of the defenders' man that takes back (removed from
// m_ucDefenders), 0 when they do not take. Their king takes only when the
// attacker list is empty.
std::uint8_t SelectLeastValuableExchangeAttacker(TStaticExchange* exchange);

// The entry (a square below 64) of the least valuable man of the list that
// can take at once, the first one on a tie; 255 when none. The list is not
// changed.
std::uint8_t SelectLeastValuableAttacker(const TChessboard* board, std::uint8_t count, const std::uint8_t* list);
