#pragma once
// The registry of loaded global registers (precalculated mate data by
// position type), as far as make-move asks it.
//
// TODO(global register): the real registry with its loading on demand,
// memory quota, packed buffers and data files replaces this. Until then no
// register is ever loaded or registered, so every lookup finds nothing.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include "board/chessboard.h"

// IsMateByIndex's answer when the data hold none for the position.
inline constexpr std::uint16_t GLOBAL_REGISTER_NO_ENTRY = 0xFFFF;

// Packed random-access buffer of a register's values.
struct CRandomAccessPackedBufferBase {
  bool m_bFileBacked = false;
  // True when the buffer reads its blocks from an open file.
  bool IsFileBacked() const { return m_bFileBacked; }
};

// Mate data of one position type.
struct TGlobalRegister {
  std::uint64_t m_nPosType = 0;
  bool m_bLoaded = false;
  std::FILE* m_pDiskFile = nullptr;  // values read from this open file
  CRandomAccessPackedBufferBase* m_pPacked = nullptr;
  bool m_bBlocked = false;  // cleared by the loader; lookups outside the getters need it clear
  // Kind of the random-access packed buffer that holds the values; 0 when
  // they are held as a plain array.
  std::uint8_t m_nStorage = 0;

  bool IsLoaded() const { return m_bLoaded; }
  bool IsFileBacked() const { return m_pDiskFile != nullptr; }
  CRandomAccessPackedBufferBase* GetPackedBuffer() const { return m_pPacked; }
  bool IsBlocked() const { return m_bBlocked; }
  bool IsRandomAccessPacked() const { return m_nStorage != 0; }

  // Plies to mate for the board's position, 0 no mate, or
  // GLOBAL_REGISTER_NO_ENTRY when the data hold no answer.
  // TODO(global register): the values are not read yet: no answer.
  std::uint16_t IsMateByIndex(const TChessboard* /*board*/) const { return GLOBAL_REGISTER_NO_ENTRY; }
};

struct TGlobalRegisterUse {
  std::int32_t m_nUseCount = 0;
  std::uint64_t m_nLastUseTick = 0;
};

struct TGlobalRegisterRegistry {
  // Guarded by m_csMap; edited only through SetGlobalRegisterEntry and
  // EraseGlobalRegisterEntry, which keep m_uiRegisterCount.
  std::map<std::uint64_t, TGlobalRegister*> m_mapRegisters;
  std::atomic<std::uint8_t> m_ucPrecalcJobs{0};             // while non-zero, pins are not counted
  std::map<TGlobalRegister*, TGlobalRegisterUse> m_mapUse;  // guarded by m_csUse
  std::mutex m_csUse;
  std::mutex m_csMap;
  // Registers (non-null entries) in m_mapRegisters, written under m_csMap.
  // Make-move asks after every capture and promotion; while this is 0 the
  // answer is known without the lock. On a cache line of its own, which
  // only loaders write, so that the threads of a solve read it from their
  // own caches.
  alignas(64) std::atomic<std::uint32_t> m_uiRegisterCount{0};
};

// The one registry of the process.
extern TGlobalRegisterRegistry* g_GlobalRegisterRegistry;

// Material-class code of a board with at most five men besides the kings
// (one hex digit per man: White Q 1, R 2, B 3, N 4, P 5, Black q 6 .. p 10,
// in that order, the whole doubled); 0 with more men or none.
std::uint64_t GetPosType(const TChessboard* board);

// The register of the board's position type, pinned for the caller, or
// null. The caller hands a non-null result back with TouchGlobalRegister.
TGlobalRegister* GetGlobalRegister(const TChessboard* board);

// The loaded register usable at this node, pinned, or null.
TGlobalRegister* GetGlobalRegisterForNode(const TChessboard* board);

// Hands a pinned register back: one pin less and the last-use tick stamped
// (left alone while a precalculation job runs, unless forced).
void TouchGlobalRegister(TGlobalRegister* reg, bool force);

// Under the registry's map lock: true when a register is registered under
// exactly this code, is loaded, holds its values as a plain array (neither
// read from an open file nor random-access packed) and is not blocked. Loads nothing and pins nothing. While no
// register is registered it answers false without taking the lock.
bool IsGlobalRegisterReadyForType(std::uint64_t posType);

// The caller holds registry.m_csMap. Enters (or replaces) the entry of a
// code: a register, or null for a type tried and found unavailable.
void SetGlobalRegisterEntry(TGlobalRegisterRegistry& registry, std::uint64_t posType, TGlobalRegister* reg);
// The caller holds registry.m_csMap. Drops the entry of a code, if any.
void EraseGlobalRegisterEntry(TGlobalRegisterRegistry& registry, std::uint64_t posType);
