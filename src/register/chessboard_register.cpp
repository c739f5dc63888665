/*
 * Builds and resets the state all registers share: zeroed start position, versioned header, flags
 * and memory quota. The count lives in an atomic beside the map, so GetElementsIn reads it without
 * the register lock. The doubtful methods answer 0 here and are overridden where sub-registers
 * exist.
 */
#include "register/chessboard_register.h"

#include <cstring>
#include <utility>

#include "board/engine_settings.h"

TChessboardRegister<bool>::TChessboardRegister(TDeferReaders) : m_RegisterLock(DEFER_READERS) {
  std::memset(m_ucStartPosition, 0, sizeof m_ucStartPosition);
  std::memset(&m_SolvedInfo, 0, sizeof m_SolvedInfo);
  // The version words must follow the memset, which would otherwise wipe them.
  m_SolvedInfo.m_uiFirstVersion = SOLVED_RECORD_VERSION;
  m_SolvedInfo.m_uiAllVersion = SOLVED_RECORD_VERSION;
  SetRegisterMemoryQuota(this, DefaultEngineSettings().m_ullTempRegMemLimitMB);
}

TChessboardRegister<bool>::TChessboardRegister() {
  std::memset(m_ucStartPosition, 0, sizeof m_ucStartPosition);
  std::memset(&m_SolvedInfo, 0, sizeof m_SolvedInfo);
  m_SolvedInfo.m_uiFirstVersion = SOLVED_RECORD_VERSION;
  m_SolvedInfo.m_uiAllVersion = SOLVED_RECORD_VERSION;
  SetRegisterMemoryQuota(this, DefaultEngineSettings().m_ullTempRegMemLimitMB);
}

std::uint32_t TChessboardRegister<bool>::GetElementsIn() const {
  return m_uiStoreElements.load(std::memory_order_relaxed);
}

std::uint32_t TChessboardRegister<bool>::GetDoubtfulElementsIn() const { return 0; }

std::uint32_t TChessboardRegister<bool>::RemoveAllDoubtful() { return 0; }

// Takes no lock itself, so the caller must keep other threads off the map. The exchange reads the
// old count and zeroes it in one step.
std::uint32_t TChessboardRegister<bool>::Clear() {
  clear();
  m_SolvedInfo.m_bFirstSolutionRecorded = 0;
  m_SolvedInfo.m_bAllSolutionsRecorded = 0;
  m_lstAllSolutionKeyMoves.clear();
  m_bStoreShortResults.store(1, std::memory_order_relaxed);
  return m_uiStoreElements.exchange(0, std::memory_order_relaxed);
}

// Positions, element counts and quotas stay where they are; the list swap relinks nodes without
// copying moves.
void TChessboardRegister<bool>::SwapHeader(TChessboardRegister& other) {
  std::swap(m_SolvedInfo, other.m_SolvedInfo);
  m_lstAllSolutionKeyMoves.swap(other.m_lstAllSolutionKeyMoves);
}

void SetRegisterMemoryQuota(TChessboardRegister<bool>* reg, std::uint64_t limitMB) {
  reg->m_Quota = ComputeRegisterMemoryQuota(limitMB);
}
