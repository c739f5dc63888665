#pragma once
// The records of the solved-positions store, identical in memory and on disk:
// the entry of one stored position and the 48-byte header of what is known
// about the whole problem.

#include <cstddef>
#include <cstdint>

#include "board/move.h"

inline constexpr std::uint16_t SOLVED_RECORD_VERSION = 988;

template <typename T>
struct TSubproblemRegisterInfo;

#pragma pack(push, 1)
template <>
struct TSubproblemRegisterInfo<bool> {
  std::uint16_t m_usPlies = 0;  // the key the entry is stored under
  std::uint16_t m_usVersion = SOLVED_RECORD_VERSION;
  TMove m_Move{};  // White's key move or Black's defence; 0 when none was given
  std::uint8_t m_ucResult = 0;
  std::uint8_t m_ucZero[3] = {0, 0, 0};
};

struct TSolvedProblemInfo {
  std::int16_t m_shPlies;
  std::uint8_t m_bFirstSolutionRecorded;
  std::uint8_t m_bAllSolutionsRecorded;
  std::uint32_t m_uiFirstDate;
  std::uint32_t m_uiFirstTime;
  std::uint32_t m_uiFirstElapsedMs;
  std::uint32_t m_uiFirstVersion;
  std::uint32_t m_uiHasKeyMove;
  TMove m_KeyMove;
  std::uint32_t m_uiAllDate;
  std::uint32_t m_uiAllTime;
  std::uint32_t m_uiAllElapsedMs;
  std::uint32_t m_uiAllVersion;
  std::int32_t m_iKeyMoveCount;
};
#pragma pack(pop)

static_assert(sizeof(TSubproblemRegisterInfo<bool>) == 12, "stored as 12 bytes in .cspdb records");
static_assert(sizeof(TSolvedProblemInfo) == 48, "stored as the 48-byte .cpdb header");
static_assert(offsetof(TSolvedProblemInfo, m_KeyMove) == 24 && offsetof(TSolvedProblemInfo, m_iKeyMoveCount) == 44);
