/*
 * Numbers the threads of a solve by key, from the reporting slot where it lies past the base, else
 * by order of arrival.
 */
#include "gui/thread_numbers.h"

#include <algorithm>

std::int32_t ThreadNumberBase(int levels, int workersPerLevel, int branching) {
  std::int64_t base = workersPerLevel;
  const std::int64_t factor = std::min(branching, 64) + 1;
  // The product is 64 bits wide and stops growing at INT32_MAX, so it cannot overflow with a
  // factor of at most 65. With 3 levels, 4 workers and branching 4 the base is 4 * 5 = 20.
  for (int i = 2; i < levels && base < INT32_MAX; ++i) base *= factor;
  return static_cast<std::int32_t>(std::min<std::int64_t>(base, INT32_MAX));
}

TThreadNumbers::TNumbered TThreadNumbers::Register(const void* key, std::int32_t slot, std::int32_t base, int levels) {
  const bool bySlot = levels > 1 && slot >= base;
  const auto it = m_Numbers.find(key);
  if (it != m_Numbers.end()) {
    if (!bySlot || it->second == slot - base + 1) return {it->second, false};
    it->second = slot - base + 1;
    return {it->second, m_Numbers.size() == 1};
  }
  // Numbers start at 1, as the panel's selector counts them.
  const std::int32_t number = bySlot ? slot - base + 1 : static_cast<std::int32_t>(m_Numbers.size()) + 1;
  m_Numbers.emplace(key, number);
  return {number, m_Numbers.size() == 1};
}

std::int32_t TThreadNumbers::NumberOf(const void* key) const {
  const auto it = m_Numbers.find(key);
  return it == m_Numbers.end() ? -1 : it->second;
}
