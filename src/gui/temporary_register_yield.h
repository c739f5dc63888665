#pragma once
// While a long job of the global register runs (a generation, a
// verification), the shown problem's temporary register gives way to the
// job's memory: 16384 slots (what it holds is kept) and at most 3 % of the
// physical memory. Its own share comes back when the job ends.

#include <cstdint>

class TChessProblem;

struct TTemporaryRegisterYield {
  TChessProblem* m_pProblem = nullptr;
  std::int32_t m_nProblemId = 0;
  std::uint32_t m_uiSavedRatio = 0;  // the problem's own MaxMemRatioForTempReg
};

TTemporaryRegisterYield ShrinkTemporaryRegister(TChessProblem* problem);

// Only the problem that was shrunk, while it is still shown.
void RestoreTemporaryRegister(const TTemporaryRegisterYield& yield);
