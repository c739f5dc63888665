#pragma once
// A loaded register of one position type, registered in the process
// registry for the length of a test, with its pins and last-use stamp as the
// registry counts them.

#include <cstdint>
#include <mutex>

#include "board/global_register_registry.h"

class ScopedRegister {
 public:
  explicit ScopedRegister(std::uint64_t posType) {
    m_Register.m_nPosType = posType;
    Register();
  }
  // With the type's index layout, so that data stored by index are read.
  struct TWithLayout {};
  ScopedRegister(std::uint64_t posType, TWithLayout) : m_Register(posType) { Register(); }
  ~ScopedRegister() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    EraseGlobalRegisterEntry(*g_GlobalRegisterRegistry, m_Register.m_nPosType);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse.erase(&m_Register);
  }
  ScopedRegister(const ScopedRegister&) = delete;
  ScopedRegister& operator=(const ScopedRegister&) = delete;

  TGlobalRegister& Get() { return m_Register; }
  TGlobalRegisterUse Use() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csUse);
    return g_GlobalRegisterRegistry->m_mapUse[&m_Register];
  }
  int Pins() { return Use().m_nUseCount; }
  // Stamps nothing a real hand-back could stamp, so that a take and give
  // back in between shows.
  void ClearStamp() {
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse[&m_Register].m_nLastUseTick = 0;
  }

 private:
  void Register() {
    m_Register.m_bLoaded = true;
    std::lock_guard<std::mutex> lock(g_GlobalRegisterRegistry->m_csMap);
    SetGlobalRegisterEntry(*g_GlobalRegisterRegistry, m_Register.m_nPosType, &m_Register);
    std::lock_guard<std::mutex> useLock(g_GlobalRegisterRegistry->m_csUse);
    g_GlobalRegisterRegistry->m_mapUse[&m_Register] = {};
  }

  TGlobalRegister m_Register;
};
