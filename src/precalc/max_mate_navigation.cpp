#include "precalc/max_mate_navigation.h"

#include <algorithm>

#include "board/figure_codes.h"
#include "precalc/max_mate_indexes.h"

namespace {

constexpr std::uint64_t kNavigationCount = 2048;

}  // namespace

void TMaxMateNavigation::Reset() {
  m_pRegister = nullptr;
  m_setIndexes.clear();
  m_itCursor = m_setIndexes.end();
}

void TMaxMateNavigation::Build(const TGlobalRegister& reg, const std::string& cacheFolder, bool fromEnd) {
  m_setIndexes.clear();
  FindMaxMateIndexes(reg, m_setIndexes, kNavigationCount, cacheFolder);
  m_pRegister = &reg;
  // A backward walk starts past the last position, so that its first step
  // returns that one.
  m_itCursor = fromEnd ? m_setIndexes.end() : m_setIndexes.begin();
}

bool TMaxMateNavigation::Decode(const TGlobalRegister& reg, std::uint64_t index, const std::vector<int>& required,
                                TMaxMateStep& step) {
  int wk = 0, bk = 0;
  reg.SquaresOfIndex(index, step.m_ucSquares, wk, bk);
  for (const int s : required)
    if (s < 0 || s >= 64 || step.m_ucSquares[s] != BLACK_PAWN) return false;
  step.m_bFound = true;
  step.m_nIndex = index;
  step.m_Answer = ReadGlobalRegisterPlies(reg.GetMateAtIndex(index));
  return true;
}

TMaxMateStep TMaxMateNavigation::Next(const TGlobalRegister& reg, const std::vector<int>& requiredPawnSquares,
                                      std::uint64_t& skipped, const std::string& cacheFolder) {
  if (m_pRegister != &reg || m_setIndexes.empty()) Build(reg, cacheFolder, false);
  TMaxMateStep step;
  while (m_itCursor != m_setIndexes.end()) {
    const std::uint64_t index = *m_itCursor++;
    if (Decode(reg, index, requiredPawnSquares, step)) return step;
    ++skipped;
  }
  return {};
}

TMaxMateStep TMaxMateNavigation::Previous(const TGlobalRegister& reg, const std::vector<int>& requiredPawnSquares,
                                          std::uint64_t& skipped, const std::string& cacheFolder) {
  // The search starts at the position returned last (one before the
  // cursor); a fresh walk starts past the end, so that its first step
  // returns the last position.
  auto it = m_itCursor;
  if (m_pRegister != &reg || m_setIndexes.empty()) {
    Build(reg, cacheFolder, true);
    it = m_itCursor;
  } else if (it != m_setIndexes.begin()) {
    --it;
  }
  TMaxMateStep step;
  while (it != m_setIndexes.begin()) {
    const std::uint64_t index = *--it;
    if (Decode(reg, index, requiredPawnSquares, step)) {
      m_itCursor = std::next(it);  // one past the position returned
      return step;
    }
    ++skipped;
  }
  // Nothing before: the walk stays where it was.
  return {};
}
