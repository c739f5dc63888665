#pragma once
// A walk through the positions of a register's longest mate, forwards and
// backwards: the set of their indexes (FindMaxMateIndexes, at most 2048,
// through the ".idx" cache) and a cursor standing one past the position
// returned last. A walk belongs to one register; the caller starts it
// afresh (Reset) when the shown type changes.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board/global_register.h"
#include "board/global_register_answer.h"

struct TMaxMateStep {
  bool m_bFound = false;                                              // false: the walk is at its end (or start)
  std::uint64_t m_nIndex = 0;                                         // the position's index
  std::uint8_t m_ucSquares[64] = {};                                  // its men
  TGlobalRegisterAnswer m_Answer{TGlobalRegisterVerdict::NoData, 0};  // its stored value
};

class TMaxMateNavigation {
 public:
  // Forgets the set: the next step builds it anew for its register.
  void Reset();
  // The register the set belongs to (null before the first step).
  const TGlobalRegister* Register() const { return m_pRegister; }
  const std::set<std::uint64_t>& Indexes() const { return m_setIndexes; }
  // The last position of the set was returned (or the set is empty).
  bool AtEnd() const { return m_itCursor == m_setIndexes.end(); }

  // The next (or previous) position of the longest mate. With required
  // squares, positions where one of them holds no Black pawn are passed
  // over and counted in `skipped`.
  TMaxMateStep Next(const TGlobalRegister& reg, const std::vector<int>& requiredPawnSquares, std::uint64_t& skipped,
                    const std::string& cacheFolder = "");
  TMaxMateStep Previous(const TGlobalRegister& reg, const std::vector<int>& requiredPawnSquares, std::uint64_t& skipped,
                        const std::string& cacheFolder = "");

 private:
  void Build(const TGlobalRegister& reg, const std::string& cacheFolder, bool fromEnd);
  // The position of the index; false when its men fail the required squares.
  static bool Decode(const TGlobalRegister& reg, std::uint64_t index, const std::vector<int>& required,
                     TMaxMateStep& step);

  const TGlobalRegister* m_pRegister = nullptr;
  std::set<std::uint64_t> m_setIndexes;
  std::set<std::uint64_t>::const_iterator m_itCursor = m_setIndexes.end();
};
