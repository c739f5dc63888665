#include "board/global_register_registry.h"

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "board/board_geometry.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"

namespace {

TGlobalRegisterRegistry g_Registry;

std::uint64_t NowTick() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// A hint read without the lock: a register registered meanwhile is seen by
// the next probe.
bool HasRegisters(const TGlobalRegisterRegistry& registry) {
  return registry.m_uiRegisterCount.load(std::memory_order_relaxed) != 0;
}

// The caller holds m_csMap. Pins the register of the code when it is loaded.
TGlobalRegister* PinLoadedLocked(TGlobalRegisterRegistry& registry, std::uint64_t posType) {
  const auto it = registry.m_mapRegisters.find(posType);
  if (it == registry.m_mapRegisters.end() || it->second == nullptr || !it->second->IsLoaded()) return nullptr;
  return AcquireGlobalRegister(registry, it->second) ? it->second : nullptr;
}

// The caller holds m_csMap. Pins of the register (0 without a use record).
int PinsLocked(TGlobalRegisterRegistry& registry, TGlobalRegister* reg) {
  std::lock_guard<std::mutex> lock(registry.m_csUse);
  const auto it = registry.m_mapUse.find(reg);
  return it == registry.m_mapUse.end() ? 0 : it->second.m_nUseCount;
}

// The caller holds m_csMap and has seen the register unpinned: takes it out
// of the map and deletes it when the registry made it.
void DeleteUnpinnedLocked(TGlobalRegisterRegistry& registry, std::uint64_t posType, TGlobalRegister* reg) {
  EraseGlobalRegisterEntry(registry, posType);
  {
    std::lock_guard<std::mutex> lock(registry.m_csUse);
    registry.m_mapUse.erase(reg);
  }
  if (registry.m_setOwned.erase(reg) != 0) delete reg;
}

// Waits until the register is unpinned, then deletes it.
void DeleteWhenUnpinned(TGlobalRegisterRegistry& registry, std::uint64_t posType) {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(registry.m_csMap);
      const auto it = registry.m_mapRegisters.find(posType);
      if (it == registry.m_mapRegisters.end()) return;
      TGlobalRegister* reg = it->second;
      if (reg == nullptr) {
        EraseGlobalRegisterEntry(registry, posType);
        return;
      }
      if (PinsLocked(registry, reg) <= 0) {
        DeleteUnpinnedLocked(registry, posType, reg);
        return;
      }
    }
    std::this_thread::yield();
  }
}

// A register just read, within the quota: owned by the registry, entered
// under its type and pinned once for the caller. The caller holds the load
// lock.
TGlobalRegister* AdoptLoadedRegister(TGlobalRegisterRegistry& registry, std::uint64_t posType,
                                     std::unique_ptr<TGlobalRegister> made) {
  if (!ReserveGlobalRegisterMemory(made->GetMemorySize(), posType)) return nullptr;
  made->m_bLoaded = true;
  TGlobalRegister* reg = made.release();
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  registry.m_setOwned.insert(reg);
  SetGlobalRegisterEntry(registry, posType, reg);
  std::lock_guard<std::mutex> useLock(registry.m_csUse);
  registry.m_mapUse[reg] = {1, 0};
  return reg;
}

// Loads the register of a type, registers it and pins it for the caller;
// null (the type then recorded as unavailable, unless only the quota
// refused it) when it cannot be had.
TGlobalRegister* LoadAndPin(TGlobalRegisterRegistry& registry, std::uint64_t posType) {
  const auto lookUp = [&](TGlobalRegister*& found) {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    const auto it = registry.m_mapRegisters.find(posType);
    if (it == registry.m_mapRegisters.end()) return false;
    found = it->second == nullptr ? nullptr : PinLoadedLocked(registry, posType);
    return true;
  };
  TGlobalRegister* found = nullptr;
  if (lookUp(found)) return found;
  const TGlobalRegisterLoader loader = registry.m_pfnLoader.load(std::memory_order_acquire);
  if (loader == nullptr) return nullptr;
  // One load at a time; a thread that waited finds the type loaded.
  std::lock_guard<std::recursive_mutex> loadLock(registry.m_csLoad);
  if (lookUp(found)) return found;
  std::string error;
  std::unique_ptr<TGlobalRegister> made = loader(registry.m_sPrecalcFolder, posType, error);
  if (made == nullptr) {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    SetGlobalRegisterEntry(registry, posType, nullptr);
    // A type without data clears the reason an earlier one was refused.
    registry.m_sLastLoadError = error;
    return nullptr;
  }
  return AdoptLoadedRegister(registry, posType, std::move(made));
}

// Men on the board, both kings included, of which more are never loaded for
// a node of a material class.
constexpr int kMaxMenForNodeLoad = 7;
// Heuristics that keep the Black king in a net: under them short lines are
// searched faster than a data file is read.
constexpr std::uint32_t kStrictHeuristics =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;

// Whether a node with this many plies left may start the load of its type:
// a node with few plies left never waits for a data file. The thresholds
// are 6 plies lower when all solutions are sought, and 2 higher under the
// strict heuristics or without a White queen.
// Inside the Black-reply scorer's nested analyses the node will load no type
// of five men or more unless packed random-access data are used; no scorer
// runs nested analyses yet (heuristics/scorer/black_reply_scorer.h).
bool NodeMayStartLoad(const TChessboard* board) {
  const int c = board->m_usPliesLeft;
  int n = 0;
  for (int i = 0; i < 10; ++i) n += board->m_ucFigureCounts[i];
  if (n + 2 > kMaxMenForNodeLoad) return false;
  const int q = board->m_ucFigureCounts[FC_WHITE_QUEENS];
  const TSolveControl* control = SolveControlOf(board);
  const int base = control != nullptr && control->m_bAllSolutionsSought != 0 ? 0 : 6;
  const bool strict = q == 0 || (board->m_uiSpecialHeuristics & kStrictHeuristics) != 0;
  if (!strict) return c >= 13 + base || (c >= 9 + base && n <= 2);
  return c >= 15 + base || (c >= 13 + base && n <= 2) || (c >= 11 + base && q >= 1 && n <= 2);
}

}  // namespace

TGlobalRegisterRegistry* g_GlobalRegisterRegistry = &g_Registry;

TGlobalRegister* GetGlobalRegisterForType(std::uint64_t posType) {
  if (posType == 0) return nullptr;
  return LoadAndPin(*g_GlobalRegisterRegistry, posType);
}

TGlobalRegister* GetGlobalRegister(const TChessboard* board) {
  return GetGlobalRegisterForType(GetPosTypeForRegister(board));
}

TGlobalRegister* GetGlobalRegisterForNode(const TChessboard* board) {
  const std::uint64_t posType = GetPosTypeForRegister(board);
  if (posType == 0) return nullptr;
  // Step 1: a loaded register serves every node, whatever the gate says.
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  if (HasRegisters(registry)) {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    const auto it = registry.m_mapRegisters.find(posType);
    if (it != registry.m_mapRegisters.end())
      return it->second == nullptr ? nullptr : PinLoadedLocked(registry, posType);
  }
  if (registry.m_pfnLoader.load(std::memory_order_relaxed) == nullptr || !NodeMayStartLoad(board)) return nullptr;
  // Step 2: load on demand.
  return LoadAndPin(registry, posType);
}

bool CanAnyGlobalRegisterBeHad() {
  const TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  return HasRegisters(registry) || registry.m_pfnLoader.load(std::memory_order_relaxed) != nullptr;
}

bool AcquireGlobalRegister(TGlobalRegisterRegistry& registry, TGlobalRegister* reg) {
  std::lock_guard<std::mutex> lock(registry.m_csUse);
  const auto it = registry.m_mapUse.find(reg);
  if (it == registry.m_mapUse.end()) return false;
  ++it->second.m_nUseCount;
  return true;
}

void TouchGlobalRegister(TGlobalRegister* reg, bool /*force*/) {
  if (reg == nullptr) return;
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csUse);
  const auto it = registry.m_mapUse.find(reg);
  if (it == registry.m_mapUse.end()) return;
  if (it->second.m_nUseCount > 0) --it->second.m_nUseCount;
  it->second.m_nLastUseTick = NowTick();
}

bool IsGlobalRegisterReadyForType(std::uint64_t posType) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  if (!HasRegisters(registry)) return false;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  const auto it = registry.m_mapRegisters.find(posType);
  if (it == registry.m_mapRegisters.end() || it->second == nullptr) return false;
  const TGlobalRegister* reg = it->second;
  return reg->IsLoaded() && !reg->IsFileBacked() && !reg->IsRandomAccessPacked() && !reg->IsBlocked();
}

void SetGlobalRegisterEntry(TGlobalRegisterRegistry& registry, std::uint64_t posType, TGlobalRegister* reg) {
  TGlobalRegister*& entry = registry.m_mapRegisters[posType];
  // A replaced register never lets the count touch 0 on its way.
  if (entry == nullptr && reg != nullptr) registry.m_uiRegisterCount.fetch_add(1, std::memory_order_relaxed);
  if (entry != nullptr && reg == nullptr) registry.m_uiRegisterCount.fetch_sub(1, std::memory_order_relaxed);
  if (IsExtendedPosType(posType) && entry == nullptr && reg != nullptr)
    registry.m_uiExtendedCount.fetch_add(1, std::memory_order_relaxed);
  if (IsExtendedPosType(posType) && entry != nullptr && reg == nullptr)
    registry.m_uiExtendedCount.fetch_sub(1, std::memory_order_relaxed);
  entry = reg;
}

void EraseGlobalRegisterEntry(TGlobalRegisterRegistry& registry, std::uint64_t posType) {
  const auto it = registry.m_mapRegisters.find(posType);
  if (it == registry.m_mapRegisters.end()) return;
  if (it->second != nullptr) registry.m_uiRegisterCount.fetch_sub(1, std::memory_order_relaxed);
  if (it->second != nullptr && IsExtendedPosType(posType))
    registry.m_uiExtendedCount.fetch_sub(1, std::memory_order_relaxed);
  registry.m_mapRegisters.erase(it);
}

namespace {

// A new loader or folder may find what the old one could not: the entries
// that only remember a failed load (of the extended types alone, or of all)
// are dropped.
void ForgetFailedLoads(TGlobalRegisterRegistry& registry, bool extendedOnly) {
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  for (auto it = registry.m_mapRegisters.begin(); it != registry.m_mapRegisters.end();) {
    const bool failed = it->second == nullptr && (!extendedOnly || IsExtendedPosType(it->first));
    it = failed ? registry.m_mapRegisters.erase(it) : std::next(it);
  }
}

// A loader and the folder it reads installed; the failed loads of its kind
// are forgotten, so that they are tried again with it.
template <class TLoader>
void InstallLoader(std::atomic<TLoader> TGlobalRegisterRegistry::*slot, std::string TGlobalRegisterRegistry::*folderOf,
                   TLoader loader, const std::string& folder, bool extended) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::recursive_mutex> loadLock(registry.m_csLoad);
  (registry.*slot).store(loader, std::memory_order_release);
  registry.*folderOf = folder;
  ForgetFailedLoads(registry, extended);
}

std::string FolderOf(std::string TGlobalRegisterRegistry::*folderOf) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::recursive_mutex> loadLock(registry.m_csLoad);
  return registry.*folderOf;
}

}  // namespace

void InstallGlobalRegisterLoader(TGlobalRegisterLoader loader, const std::string& folder) {
  InstallLoader(&TGlobalRegisterRegistry::m_pfnLoader, &TGlobalRegisterRegistry::m_sPrecalcFolder, loader, folder,
                false);
}

void SetGlobalRegisterMemoryQuota(std::uint64_t bytes) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  registry.m_nMemoryQuota = bytes;
}

std::string GlobalRegisterFolder() { return FolderOf(&TGlobalRegisterRegistry::m_sPrecalcFolder); }

std::uint64_t GetGlobalRegisterMemoryQuota() {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  return registry.m_nMemoryQuota;
}

std::string LastGlobalRegisterLoadError() {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  return registry.m_sLastLoadError;
}

// Neither waits for a pin while holding the load lock: the holder of a pin
// may be loading another type.
void ForgetGlobalRegister(std::uint64_t posType) { DeleteWhenUnpinned(*g_GlobalRegisterRegistry, posType); }

void UnloadGlobalRegisters(bool onlyUnused) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::vector<std::uint64_t> pinned;
  {
    // No load is under way while the load lock is held.
    std::lock_guard<std::recursive_mutex> loadLock(registry.m_csLoad);
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    std::vector<std::pair<std::uint64_t, TGlobalRegister*>> entries(registry.m_mapRegisters.begin(),
                                                                    registry.m_mapRegisters.end());
    for (const auto& [posType, reg] : entries) {
      if (reg == nullptr) {
        if (!onlyUnused) EraseGlobalRegisterEntry(registry, posType);
      } else if (registry.m_setOwned.count(reg) == 0) {
        continue;  // registered by its owner, who takes it out
      } else if (PinsLocked(registry, reg) <= 0) {
        DeleteUnpinnedLocked(registry, posType, reg);
      } else if (!onlyUnused) {
        pinned.push_back(posType);
      }
    }
  }
  // A full unload waits for the pinned ones to be handed back.
  for (const std::uint64_t posType : pinned) DeleteWhenUnpinned(registry, posType);
}

void MarkPosTypeInProgress(const std::string& letters, bool on) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csJobs);
  if (on) {
    registry.m_ucPrecalcJobs.fetch_add(1, std::memory_order_relaxed);
    ++registry.m_mapPrecalcJobTypes[letters];
    return;
  }
  const auto it = registry.m_mapPrecalcJobTypes.find(letters);
  if (it == registry.m_mapPrecalcJobTypes.end()) return;
  registry.m_ucPrecalcJobs.fetch_sub(1, std::memory_order_relaxed);
  if (--it->second == 0) registry.m_mapPrecalcJobTypes.erase(it);
}

bool IsPrecalcJobRunning() { return g_GlobalRegisterRegistry->m_ucPrecalcJobs.load(std::memory_order_relaxed) != 0; }

std::uint64_t GetGlobalRegisterMemoryInUse(const TGlobalRegisterRegistry& registry, std::uint64_t exceptType) {
  std::uint64_t used = 0;
  for (const auto& [posType, reg] : registry.m_mapRegisters)
    if (reg != nullptr && posType != exceptType) used += reg->GetMemorySize();
  return used;
}

std::uint64_t TotalGlobalRegisterMemory() {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  if (!HasRegisters(registry)) return 0;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  return GetGlobalRegisterMemoryInUse(registry, 0);
}

bool ReserveGlobalRegisterMemory(std::uint64_t size, std::uint64_t posType) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  const std::uint64_t quota = registry.m_nMemoryQuota;
  const auto refuse = [&] {
    registry.m_sLastLoadError = "Cannot load subregister: memory quota for data generation exceeded";
    return false;
  };
  if (size >= quota) return refuse();
  std::uint64_t used = GetGlobalRegisterMemoryInUse(registry, posType);
  if (used + size <= quota) return true;
  // Unload unpinned registers, least recently released first.
  std::multimap<std::uint64_t, std::pair<std::uint64_t, TGlobalRegister*>> byTick;
  {
    std::lock_guard<std::mutex> useLock(registry.m_csUse);
    for (const auto& [code, reg] : registry.m_mapRegisters) {
      if (reg == nullptr || code == posType || registry.m_setOwned.count(reg) == 0) continue;
      const auto it = registry.m_mapUse.find(reg);
      const bool pinned = it != registry.m_mapUse.end() && it->second.m_nUseCount > 0;
      if (!pinned) byTick.emplace(it == registry.m_mapUse.end() ? 0 : it->second.m_nLastUseTick, std::pair{code, reg});
    }
  }
  for (const auto& [tick, entry] : byTick) {
    if (used + size <= quota) break;
    used -= entry.second->GetMemorySize();
    DeleteUnpinnedLocked(registry, entry.first, entry.second);
  }
  return used + size <= quota ? true : refuse();
}

namespace {

// The caller holds m_csMap. The entry of the code: found (register or
// null) when it exists; a register of other fixed men counts as none.
bool FindExtendedLocked(TGlobalRegisterRegistry& registry, std::uint64_t posType, const std::uint8_t* squares,
                        TGlobalRegister*& found) {
  const auto it = registry.m_mapRegisters.find(posType);
  if (it == registry.m_mapRegisters.end()) return false;
  found = nullptr;
  if (it->second != nullptr && it->second->GetExtendedIndex(squares) != GLOBAL_REGISTER_NO_INDEX)
    found = PinLoadedLocked(registry, posType);
  return true;
}

}  // namespace

TGlobalRegister* GetExtendedGlobalRegister(const std::uint8_t* squares, bool mayLoad) {
  int men = 0;
  for (const int s : board_geometry::kAllSquares) men += squares[s] != EMPTY ? 1 : 0;
  // Boards of a material class have their own registers.
  if (men - 2 <= MAX_MATERIAL_CLASS_MEN) return nullptr;
  TPosTypeSquares fixed, anchored;
  const std::uint64_t posType = ExtendedPosTypeOfSquares(squares, fixed, anchored);
  if (posType == 0 || fixed.m_ucCount == 0) return nullptr;
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  TGlobalRegister* found = nullptr;
  if (HasRegisters(registry) || mayLoad) {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    if (FindExtendedLocked(registry, posType, squares, found)) return found;
  }
  const TExtendedRegisterLoader loader = registry.m_pfnExtendedLoader.load(std::memory_order_acquire);
  if (!mayLoad || loader == nullptr) return nullptr;
  std::lock_guard<std::recursive_mutex> loadLock(registry.m_csLoad);
  {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    if (FindExtendedLocked(registry, posType, squares, found)) return found;
  }
  auto made = std::make_unique<TGlobalRegister>(posType, squares, fixed);
  std::string error;
  if (!loader(registry.m_sCustomFolder, *made, error)) {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    SetGlobalRegisterEntry(registry, posType, nullptr);
    registry.m_sLastLoadError = error;
    return nullptr;
  }
  return AdoptLoadedRegister(registry, posType, std::move(made));
}

bool HasGlobalRegisterEntry(std::uint64_t posType) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  return registry.m_mapRegisters.count(posType) != 0;
}

bool HasExtendedGlobalRegisters() {
  return g_GlobalRegisterRegistry->m_uiExtendedCount.load(std::memory_order_relaxed) != 0;
}

void InstallExtendedRegisterLoader(TExtendedRegisterLoader loader, const std::string& folder) {
  InstallLoader(&TGlobalRegisterRegistry::m_pfnExtendedLoader, &TGlobalRegisterRegistry::m_sCustomFolder, loader,
                folder, true);
}

std::string ExtendedRegisterFolder() { return FolderOf(&TGlobalRegisterRegistry::m_sCustomFolder); }
