#pragma once
// TTmpRegLoadStatistics: what loading a .tmpReg file into a temporary
// register read.

#include <cstdint>

struct TTmpRegLoadStatistics {
  std::uint64_t m_ullTotal = 0;
  std::uint64_t m_ullMateDoubtful = 0;     // a sub-register's MovesNoMate
  std::uint64_t m_ullMateNotDoubtful = 0;  // a sub-register's MovesMate
  std::uint64_t m_ullMate = 0;             // the main table's MovesMate
  std::uint64_t m_ullNoMate = 0;           // the main table's MovesNoMate
  std::uint16_t m_usSmallestLevel = 0xFFFF;
  std::uint16_t m_usLargestLevel = 0;
  // Records refused as damaged (bad codes or counts, too many keys).
  std::uint64_t m_ullDropped = 0;
};
