#include "register/register_cleanup.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/solve_control.h"
#include "platform/critical_section_guard.h"
#include "platform/ticks.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_info_log.h"
#include "register/register_window.h"

namespace {

constexpr std::uint32_t CLEANUP_LOCK_SPIN_COUNT = 4000;
// Clean-ups of one register are at least this far apart.
constexpr std::uint64_t MIN_CLEANUP_INTERVAL_MS = 16;
constexpr std::uint32_t ENOUGH_DOUBTFUL_AFTER_ALLOCATION_FAILURE = 0x40000;
constexpr std::uint32_t ENOUGH_DOUBTFUL = 0x1000;
constexpr std::uint32_t ENOUGH_AFTER_ALLOCATION_FAILURE_MIN = 0x80000;
constexpr std::uint32_t ENOUGH_MIN = 0x1000;
constexpr std::uint16_t SHORT_RESULT_PLIES = 3;
constexpr std::int16_t FIRST_REMOVAL_LEVEL = 5;
constexpr std::int16_t LAST_REMOVAL_LEVEL = 255;
constexpr std::size_t PROBE_BLOCK_BYTES = 1024;

// Whether the process can still allocate a small block: while it cannot, the
// clean-up goes on however much it has freed.
bool CanAllocateSmallBlock() {
  void* block = std::malloc(PROBE_BLOCK_BYTES);
  if (block == nullptr) return false;
  std::free(block);
  return true;
}

}  // namespace

TCriticalSection g_RegisterCleanupLock(CLEANUP_LOCK_SPIN_COUNT);
std::atomic<std::uint8_t> g_bRegisterCleanupBusy{0};
std::atomic<std::int16_t> g_shRegisterCleanupLastLevel{0};

void ResetRegisterCleanupLevel() { g_shRegisterCleanupLastLevel.store(0, std::memory_order_relaxed); }

void EmptySomeDataWhenRegisterFull(TAggregatedTemporaryChessboardRegister* reg, bool allocationFailed) {
  const std::uint32_t capacity = reg->m_Quota.m_uiCapacity;
  // Step 1: log the start
  WriteRegisterInfoLog(reg, "EmptySomeDataWhenRegisterFull started", allocationFailed ? 1 : 0, 0);
  // Step 2: one clean-up at a time; a caller that finds one running leaves, as does a re-entry on this thread
  if (g_bRegisterCleanupBusy.load(std::memory_order_acquire) != 0) return;
  TCriticalSectionGuard cleanupLock(g_RegisterCleanupLock, true);
  const std::uint8_t wasBusy = g_bRegisterCleanupBusy.exchange(1, std::memory_order_acq_rel);
  if (wasBusy != 0) {
    // Entered again from within a clean-up on this thread.
    return;
  }
  // Steps 3 and 4: no clean-up soon after the last one, nor for a failed allocation with a quarter of the room free
  const bool tooSoon = GetTickCount64() <= reg->m_ullLastCleanupTick + MIN_CLEANUP_INTERVAL_MS;
  const bool notOurShortage = allocationFailed && reg->FreeRoom() >= capacity / 4;
  if (!tooSoon && !notOurShortage) {
    // Step 5: let the auto-save run before entries go
    if (reg->m_pfnAutoSaveStep != nullptr) reg->m_pfnAutoSaveStep(reg);
    // Step 6: drop every doubtful entry, then the short results if that was not enough
    std::uint64_t freed = reg->RemoveAllDoubtful();
    bool enough = freed > (allocationFailed ? ENOUGH_DOUBTFUL_AFTER_ALLOCATION_FAILURE : ENOUGH_DOUBTFUL);
    if (!enough && reg->m_bStoreShortResults.load(std::memory_order_relaxed) == 1) {
      freed += reg->RemoveNMovers(SHORT_RESULT_PLIES);
      enough = freed > ENOUGH_DOUBTFUL;
      if (freed < capacity / 3) {
        // Short results are cheap to find again: stop keeping them.
        reg->m_bStoreShortResults.store(0, std::memory_order_relaxed);
        TSharedLockGuard registerLock(reg->m_RegisterLock);
        for (auto& [key, sub] : reg->m_mapDoubtful) sub->m_bStoreShortResults.store(0, std::memory_order_relaxed);
      }
    }
    // Step 7: drop positions by length, two levels at a time from just below where the last clean-up stopped
    const std::int16_t lastLevel = g_shRegisterCleanupLastLevel.load(std::memory_order_relaxed);
    std::int16_t n = lastLevel > 6 ? static_cast<std::int16_t>(lastLevel - 2) : FIRST_REMOVAL_LEVEL;
    for (;;) {
      if (enough && CanAllocateSmallBlock()) break;
      freed += reg->RemoveNMovers(static_cast<std::uint16_t>(n));
      freed += reg->RemoveNMovers(static_cast<std::uint16_t>(n - 1));
      g_shRegisterCleanupLastLevel.exchange(n, std::memory_order_relaxed);
      if (allocationFailed) {
        enough = enough || freed > std::max(capacity / 12, ENOUGH_AFTER_ALLOCATION_FAILURE_MIN);
      } else {
        enough = enough || freed > std::max(capacity / 25, ENOUGH_MIN);
      }
      enough = enough || reg->FreeRoom() >= capacity / 5;
      if (n >= LAST_REMOVAL_LEVEL) {
        WriteRegisterInfoLog(reg, "!!!! EmptySomeDataWhenRegisterFull failed.", 0, 0);
        break;
      }
      n = static_cast<std::int16_t>(n + 2);
    }
    // Step 8: log the end and remember when it happened
    WriteRegisterInfoLog(reg, "EmptySomeDataWhenRegisterFull complete", 0, 0);
    reg->m_ullLastCleanupTick = GetTickCount64();
  }
  // Step 9: leave the busy mark as it was found
  g_bRegisterCleanupBusy.store(wasBusy, std::memory_order_release);
}

std::uint32_t RemoveDoubtful(TAggregatedTemporaryChessboardRegister* reg, std::uint32_t shWord,
                             std::int32_t heuristicsKey) {
  const std::int64_t key = CombinedHeuristicsKey(shWord, heuristicsKey);
  WriteRegisterInfoLog(reg, "RemoveDoubtful start.", static_cast<std::int32_t>(shWord), heuristicsKey);
  std::uint32_t removed = 0;
  {
    TExclusiveLockGuard registerLock(reg->m_RegisterLock);
    std::int32_t& pins = reg->m_mapPins.try_emplace(key, 0).first->second;
    if (pins > 0) {
      --pins;
    } else if (TAggregatedTemporaryChessboardRegister::TSubRegister* sub = reg->FindSubRegister(key)) {
      // The table lock before the count is read: no insert may slip in
      // between the count and the freeing.
      TExclusiveLockGuard tableLock(sub->m_TableLock);
      removed = sub->GetElementsIn();
      reg->m_uiDoubtfulElementsIn.fetch_sub(removed, std::memory_order_relaxed);
      TClearingRepaint repaint(&HostOf(reg->m_pProblem), false);
      std::uint64_t freedSinceRepaint = 0;
      for (std::uint32_t i = 0; i < sub->m_Table.m_uiSlotCount; ++i) {
        freedSinceRepaint += sub->m_Table.FreeSlot(i);
        if (repaint.AfterSlot(i)) {
          sub->m_uiElementsIn.fetch_sub(static_cast<std::uint32_t>(freedSinceRepaint), std::memory_order_relaxed);
          freedSinceRepaint = 0;
        }
      }
      sub->TChessboardRegister<bool>::Clear();
      sub->m_uiElementsIn.store(0, std::memory_order_relaxed);
    }
    WriteRegisterInfoLog(reg, "RemoveDoubtful complete.", static_cast<std::int32_t>(shWord), heuristicsKey);
  }
  return removed;
}

void PinDoubtfulSubRegister(TAggregatedTemporaryChessboardRegister* reg, std::uint32_t shWord,
                            std::int32_t heuristicsKey) {
  TExclusiveLockGuard registerLock(reg->m_RegisterLock);
  ++reg->m_mapPins.try_emplace(CombinedHeuristicsKey(shWord, heuristicsKey), 0).first->second;
}
