#include "predicates/static_exchange.h"

#include <cassert>

namespace {

constexpr std::uint8_t NO_CHOICE = 255;
constexpr std::uint8_t KING_VALUE = FigureValueByType[KIND_KING];

std::uint8_t ValueOfEntry(const TChessboard* board, std::uint8_t entry) {
  return FigureValueByType[KindOf(board->m_ucSquares[entry & ATTACKER_SQUARE_MASK])];
}

// Position of the least valuable entry that can take at once (below 64), the
// first on a tie; NO_CHOICE when there is none.
std::uint8_t ChooseLeastValuable(const TChessboard* board, std::uint8_t count, const std::uint8_t* list) {
  assert(count <= ATTACKER_LIST_CAPACITY);
  std::uint8_t best = NO_CHOICE;
  int bestValue = 99;
  for (int i = 0; i < count; ++i) {
    if (list[i] >= ATTACKER_PINNED) continue;
    const int value = ValueOfEntry(board, list[i]);
    if (value < bestValue) {
      bestValue = value;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

// Removes entry i; the man behind it (the next entry, +128) may now take.
void RemoveEntry(std::uint8_t* list, std::uint8_t& count, int i) {
  if (count > ATTACKER_LIST_CAPACITY) count = ATTACKER_LIST_CAPACITY;
  if (i + 1 < count && list[i + 1] >= ATTACKER_BEHIND)
    list[i + 1] = static_cast<std::uint8_t>(list[i + 1] - ATTACKER_BEHIND);
  for (int j = i; j + 1 < count; ++j) list[j] = list[j + 1];
  --count;
}

}  // namespace

std::uint8_t StaticExchange(TStaticExchange* exchange, std::uint8_t value) {
  // Steps 1 and 2: no attacker wins nothing; no defender gives up the whole value.
  if (exchange->m_ucAttackerCount == 0) return 0;
  if (exchange->m_ucDefenderCount == 0) return value;
  // Step 3: a king never takes a defended man.
  const std::uint8_t i = ChooseLeastValuable(exchange->m_pBoard, exchange->m_ucAttackerCount, exchange->m_ucAttackers);
  if (i == NO_CHOICE) return 0;
  const std::uint8_t a = ValueOfEntry(exchange->m_pBoard, exchange->m_ucAttackers[i]);
  if (a == KING_VALUE) return 0;
  // Step 4: the cheapest attacker takes and leaves the list.
  RemoveEntry(exchange->m_ucAttackers, exchange->m_ucAttackerCount, i);
  if (a == 0) return 0;
  // Step 5: the defenders' gain.
  int lost;
  if (exchange->m_ucAttackerCount == 0) {
    lost = a;
  } else {
    const std::uint8_t d = SelectLeastValuableExchangeAttacker(exchange);
    if (d == 0) {
      lost = 0;
    } else {
      lost = a - StaticExchange(exchange, d);
      if (lost < 0) lost = 0;
    }
  }
  // Step 6: the value less what the defenders win back, never below zero.
  const int won = value - lost;
  return static_cast<std::uint8_t>(won < 0 ? 0 : won);
}

std::uint8_t SelectLeastValuableExchangeAttacker(TStaticExchange* exchange) {
  if (exchange->m_ucDefenderCount == 0) return 0;
  const std::uint8_t i = ChooseLeastValuable(exchange->m_pBoard, exchange->m_ucDefenderCount, exchange->m_ucDefenders);
  if (i == NO_CHOICE) return 0;
  const std::uint8_t d = ValueOfEntry(exchange->m_pBoard, exchange->m_ucDefenders[i]);
  if (d == KING_VALUE && exchange->m_ucAttackerCount != 0) return 0;
  RemoveEntry(exchange->m_ucDefenders, exchange->m_ucDefenderCount, i);
  return d;
}

std::uint8_t SelectLeastValuableAttacker(const TChessboard* board, std::uint8_t count, const std::uint8_t* list) {
  if (count == 0) return NO_SQUARE;
  const std::uint8_t i = ChooseLeastValuable(board, count, list);
  return i == NO_CHOICE ? NO_SQUARE : list[i];
}
