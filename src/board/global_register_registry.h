#pragma once
// The registry of loaded global registers (precalculated mate data by
// position type): one per process. It keeps the registers by type code,
// pins a register while a caller uses it, remembers types whose data are
// missing, loads a register on demand through the loader that the data
// layer installs, and unloads the least recently used registers when the
// memory quota would be exceeded.
//
// Pins are counted at all times, also while a generation job runs: a
// register that a generation worker reads must not be unloaded under it.
// Lock order: m_csLoad, m_csMap, m_csUse, m_csJobs.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "board/chessboard.h"
#include "board/global_register.h"
#include "board/position_type.h"

struct TGlobalRegisterUse {
  std::int32_t m_nUseCount = 0;
  std::uint64_t m_nLastUseTick = 0;  // milliseconds of the last release, 0 before it
};

// Makes the register of a type from its data in the folder, or answers null:
// with `error` empty when the type has no data there, else with the reason
// the data were refused (a damaged or foreign file).
using TGlobalRegisterLoader = std::unique_ptr<TGlobalRegister> (*)(const std::string& folder, std::uint64_t posType,
                                                                   std::string& error);
// Fills the values of an extended type's register (made from a board) from
// its data in the folder; false as TGlobalRegisterLoader's null.
using TExtendedRegisterLoader = bool (*)(const std::string& folder, TGlobalRegister& shape, std::string& error);

struct TGlobalRegisterRegistry {
  // Guarded by m_csMap; edited only through SetGlobalRegisterEntry and
  // EraseGlobalRegisterEntry, which keep m_uiRegisterCount.
  std::map<std::uint64_t, TGlobalRegister*> m_mapRegisters;
  std::atomic<std::uint8_t> m_ucPrecalcJobs{0};               // generation or verification jobs running
  std::map<std::string, std::uint64_t> m_mapPrecalcJobTypes;  // guarded by m_csJobs
  std::map<TGlobalRegister*, TGlobalRegisterUse> m_mapUse;    // guarded by m_csUse
  std::set<TGlobalRegister*> m_setOwned;                      // made by the loader, deleted here; under m_csMap
  std::mutex m_csUse;
  std::mutex m_csMap;
  std::mutex m_csJobs;
  // Held while a register is being loaded, with the loader and its folder.
  // The loader may load other types on the same thread (a data file
  // verified before its first use reads the types its captures lead to).
  std::recursive_mutex m_csLoad;
  std::atomic<TGlobalRegisterLoader> m_pfnLoader{nullptr};  // null: nothing is loaded on demand
  std::string m_sPrecalcFolder;
  std::string m_sLastLoadError;                      // the last refusal of the loader or the quota
  std::uint64_t m_nMemoryQuota = ~std::uint64_t{0};  // bytes the values of loaded registers may take
  // Registers (non-null entries) in m_mapRegisters, written under m_csMap.
  // Make-move asks after every capture and promotion; while this is 0 the
  // answer is known without the lock. On a cache line of its own, which
  // only loaders write, so that the threads of a solve read it from their
  // own caches.
  alignas(64) std::atomic<std::uint32_t> m_uiRegisterCount{0};
  // Of them, registers of extended types; the single-queen nodes compute a
  // board's extended type only while this is not 0.
  std::atomic<std::uint32_t> m_uiExtendedCount{0};
  std::atomic<TExtendedRegisterLoader> m_pfnExtendedLoader{nullptr};
  std::string m_sCustomFolder;  // under m_csLoad
};

// The one registry of the process.
extern TGlobalRegisterRegistry* g_GlobalRegisterRegistry;

// The register of the board's position type, pinned for the caller, or
// null; loads it on demand. The caller hands a non-null result back with
// TouchGlobalRegister.
TGlobalRegister* GetGlobalRegister(const TChessboard* board);
// The same by type code.
TGlobalRegister* GetGlobalRegisterForType(std::uint64_t posType);

// The loaded register usable at this node, pinned, or null.
TGlobalRegister* GetGlobalRegisterForNode(const TChessboard* board);

// False while no register is registered and no loader is installed: no
// look-up can then find or load one. A hint read without the locks.
bool CanAnyGlobalRegisterBeHad();

// Pins a register of the map; false when the registry does not know it.
bool AcquireGlobalRegister(TGlobalRegisterRegistry& registry, TGlobalRegister* reg);

// Hands a pinned register back: one pin less and the last-use tick stamped.
// `force` is kept for callers that hand back during a job; every release
// counts.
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

// Installs the loader and the folder it reads (empty loader: none) and
// forgets every type found unavailable before.
void InstallGlobalRegisterLoader(TGlobalRegisterLoader loader, const std::string& folder);
// The folder the installed loader reads.
std::string GlobalRegisterFolder();
// Sets the memory quota in bytes.
void SetGlobalRegisterMemoryQuota(std::uint64_t bytes);
std::uint64_t GetGlobalRegisterMemoryQuota();
// The last refusal of the loader or the quota ("" when none).
std::string LastGlobalRegisterLoadError();

// Drops the entry of a type: deletes its register once unpinned, or forgets
// that it was unavailable. Used before a type's data are made anew.
void ForgetGlobalRegister(std::uint64_t posType);
// Deletes unpinned registers (onlyUnused) or every register the registry
// made, and forgets the unavailable types unless onlyUnused.
void UnloadGlobalRegisters(bool onlyUnused);

// Counts a generation or verification job of the letters in or out.
void MarkPosTypeInProgress(const std::string& letters, bool on);
// A generation or verification job of the letters, counted in while it lives.
class TPosTypeJobMark {
 public:
  explicit TPosTypeJobMark(std::string letters) : m_sLetters(std::move(letters)) {
    MarkPosTypeInProgress(m_sLetters, true);
  }
  ~TPosTypeJobMark() { MarkPosTypeInProgress(m_sLetters, false); }
  TPosTypeJobMark(const TPosTypeJobMark&) = delete;
  TPosTypeJobMark& operator=(const TPosTypeJobMark&) = delete;

 private:
  std::string m_sLetters;
};
bool IsPrecalcJobRunning();

// Admits `size` bytes for the type being loaded, unloading unpinned
// registers oldest first when needed; false when they cannot be made room
// for (m_sLastLoadError then says so).
bool ReserveGlobalRegisterMemory(std::uint64_t size, std::uint64_t posType);
// Bytes the values of every registered register take (for the progress
// panel); 0 when none is loaded.
std::uint64_t TotalGlobalRegisterMemory();
// Bytes the values of the registered registers take, but that of one type.
std::uint64_t GetGlobalRegisterMemoryInUse(const TGlobalRegisterRegistry& registry, std::uint64_t exceptType);

// The register of the extended type of a placement (see
// extended_position_type.h), pinned, or null: when the placement has no
// such type, when the register registered under its code is one of other
// fixed men, or when it is not loaded and mayLoad is false. Its data leave
// the fixed men in place, so a mate it holds rests on Black replies left
// out: only searches that verify their keys with every reply use it.
TGlobalRegister* GetExtendedGlobalRegister(const std::uint8_t* squares, bool mayLoad);
// True when the registry has an entry for the code (a register, or the note
// that the type has no data).
bool HasGlobalRegisterEntry(std::uint64_t posType);
// True while some register of an extended type is registered (a hint read
// without the lock).
bool HasExtendedGlobalRegisters();
// Installs the loader of extended types and the folder it reads.
void InstallExtendedRegisterLoader(TExtendedRegisterLoader loader, const std::string& folder);
// The folder the extended loader reads.
std::string ExtendedRegisterFolder();

// A pin held for a scope: handed back however the scope ends.
class TGlobalRegisterPin {
 public:
  explicit TGlobalRegisterPin(TGlobalRegister* reg = nullptr) : m_pRegister(reg) {}
  ~TGlobalRegisterPin() { TouchGlobalRegister(m_pRegister, true); }
  TGlobalRegisterPin(TGlobalRegisterPin&& other) noexcept : m_pRegister(other.m_pRegister) {
    other.m_pRegister = nullptr;
  }
  TGlobalRegisterPin& operator=(TGlobalRegisterPin&& other) noexcept {
    if (this != &other) {
      TouchGlobalRegister(m_pRegister, true);
      m_pRegister = other.m_pRegister;
      other.m_pRegister = nullptr;
    }
    return *this;
  }
  TGlobalRegister* get() const { return m_pRegister; }
  TGlobalRegister* operator->() const { return m_pRegister; }
  explicit operator bool() const { return m_pRegister != nullptr; }

 private:
  TGlobalRegister* m_pRegister;
};
