#pragma once
// TCriticalSectionGuard: a scope guard around a TCriticalSection that may be
// entered later than its construction and left early; the destructor leaves
// the section as often as the guard still holds it.

#include <cstdint>

#include "platform/critical_section.h"

class TCriticalSectionGuard {
 public:
  TCriticalSectionGuard(TCriticalSection& section, bool lockNow) : m_pSection(&section) {
    if (lockNow) Lock();
  }
  ~TCriticalSectionGuard() {
    while (m_iHeld > 0) Unlock();
  }
  TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
  TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

  void Lock() {
    m_pSection->lock();
    ++m_iHeld;
  }
  void Unlock() {
    --m_iHeld;
    m_pSection->unlock();
  }
  std::int32_t HeldCount() const { return m_iHeld; }

 private:
  std::int32_t m_iHeld = 0;
  TCriticalSection* m_pSection;
};
