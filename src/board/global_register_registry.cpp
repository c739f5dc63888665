#include "board/global_register_registry.h"

#include <chrono>

namespace {

TGlobalRegisterRegistry g_Registry;

// A hint read without the lock: a register registered meanwhile is seen by
// the next probe.
bool HasRegisters(const TGlobalRegisterRegistry& registry) {
  return registry.m_uiRegisterCount.load(std::memory_order_relaxed) != 0;
}

// Pins the register registered under the code when it is loaded.
TGlobalRegister* FindAndPinLoaded(std::uint64_t posType) {
  if (posType == 0) return nullptr;
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  if (!HasRegisters(registry)) return nullptr;
  TGlobalRegister* reg = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    const auto it = registry.m_mapRegisters.find(posType);
    if (it == registry.m_mapRegisters.end() || it->second == nullptr || !it->second->IsLoaded()) return nullptr;
    reg = it->second;
  }
  if (registry.m_ucPrecalcJobs.load(std::memory_order_relaxed) == 0) {
    std::lock_guard<std::mutex> lock(registry.m_csUse);
    ++registry.m_mapUse[reg].m_nUseCount;
  }
  return reg;
}

}  // namespace

TGlobalRegisterRegistry* g_GlobalRegisterRegistry = &g_Registry;

std::uint64_t GetPosType(const TChessboard* board) {
  // Count indexes in the order of the man digits 1..10.
  static constexpr int kOrder[10] = {FC_WHITE_QUEENS,  FC_WHITE_ROOKS,  FC_WHITE_BISHOPS, FC_WHITE_KNIGHTS,
                                     FC_WHITE_PAWNS,   FC_BLACK_QUEENS, FC_BLACK_ROOKS,   FC_BLACK_BISHOPS,
                                     FC_BLACK_KNIGHTS, FC_BLACK_PAWNS};
  int men = 0;
  for (int i = 0; i < 10; ++i) men += board->m_ucFigureCounts[i];
  if (men > 5) return 0;
  std::uint64_t code = 0;
  for (int digit = 1; digit <= 10; ++digit)
    for (int n = 0; n < board->m_ucFigureCounts[kOrder[digit - 1]]; ++n) code = code * 16 + digit;
  return code * 2;
}

// TODO(global register): no loading on demand; only registers already
// registered and loaded are found.
TGlobalRegister* GetGlobalRegister(const TChessboard* board) { return FindAndPinLoaded(GetPosType(board)); }

// TODO(global register): the load gates of a search node are not applied.
TGlobalRegister* GetGlobalRegisterForNode(const TChessboard* board) { return FindAndPinLoaded(GetPosType(board)); }

void TouchGlobalRegister(TGlobalRegister* reg, bool force) {
  if (reg == nullptr) return;
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  if (registry.m_ucPrecalcJobs.load(std::memory_order_relaxed) != 0 && !force) return;
  std::lock_guard<std::mutex> lock(registry.m_csUse);
  const auto it = registry.m_mapUse.find(reg);
  if (it == registry.m_mapUse.end()) return;
  --it->second.m_nUseCount;
  it->second.m_nLastUseTick = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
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
  entry = reg;
}

void EraseGlobalRegisterEntry(TGlobalRegisterRegistry& registry, std::uint64_t posType) {
  const auto it = registry.m_mapRegisters.find(posType);
  if (it == registry.m_mapRegisters.end()) return;
  if (it->second != nullptr) registry.m_uiRegisterCount.fetch_sub(1, std::memory_order_relaxed);
  registry.m_mapRegisters.erase(it);
}
