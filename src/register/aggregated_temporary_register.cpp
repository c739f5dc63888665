/*
 * Remembers search results for chess positions in a main table and in a map of sub-registers, one
 * per heuristics key, whose no-mate results are reported as doubtful. Lookups probe the main table
 * first and turn to the key's sub-register only when that gives no answer. Inserts create a
 * missing sub-register and ask for a clean-up first when the register is full. Lookups hold the
 * register lock shared, while inserting and clearing change the map under the creation lock and
 * then the exclusive register lock. The sub-registers share the owner's byte counter, which feeds
 * the quota checks.
 */
#include "register/aggregated_temporary_register.h"

#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "board/solve_control.h"
#include "platform/critical_section_guard.h"
#include "platform/ticks.h"
#include "register/register_cleanup.h"
#include "register/register_info_log.h"
#include "register/temporary_register_hash.h"

namespace {

// The constructor dates the last clean-up this far back, so that the first
// clean-up may run at once.
constexpr std::uint64_t FIRST_CLEANUP_BACKDATE_MS = 100;
// Results of exactly this many plies are the ones InsertIntoSubRegister may drop while
// m_bStoreShortResults is 0.
constexpr std::uint16_t SHORT_RESULT_PLIES = 3;

// Leaves m_pSharedBytes where it is, because that pointer belongs to the object and not to its
// slots. The byte counters are exchanged in separate steps, so no other thread may use either
// table meanwhile.
void SwapTables(TRegisterCombinedMap& a, TRegisterCombinedMap& b) {
  std::swap(a.m_pSlots, b.m_pSlots);
  std::swap(a.m_uiSlotCount, b.m_uiSlotCount);
  std::swap(a.m_uiRemovalCursor, b.m_uiRemovalCursor);
  const std::int64_t bytesA = a.m_llBytes.load(std::memory_order_relaxed);
  a.m_llBytes.store(b.m_llBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
  b.m_llBytes.store(bytesA, std::memory_order_relaxed);
}

// Sub-registers are created as exactly TTemporaryChessboardRegister<1>; the
// register classes have no virtual destructor, so they are destroyed as such,
// and freed as the new-expression allocated them (their locks are aligned to
// cache lines).
struct TSubRegisterDeleter {
  using TSubRegister = TAggregatedTemporaryChessboardRegister::TSubRegister;
  void operator()(TSubRegister* sub) const {
    sub->~TTemporaryChessboardRegister();
    if constexpr (alignof(TSubRegister) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete (sub, std::align_val_t{alignof(TSubRegister)});
    } else {
      ::operator delete(sub);
    }
  }
};

// Atomics cannot be copied or moved, so std::swap does not accept them. The exchange as a whole is
// not atomic: an update made by another thread between these steps would be lost.
template <typename T>
void SwapAtomics(std::atomic<T>& a, std::atomic<T>& b) {
  const T valueA = a.load();
  a.store(b.load());
  b.store(valueA);
}

}  // namespace

TAggregatedTemporaryChessboardRegister::TAggregatedTemporaryChessboardRegister()
    : m_ullLastCleanupTick(GetTickCount64() - FIRST_CLEANUP_BACKDATE_MS) {
  m_bTemporary = 1;
}

// Without a problem the register keeps the quota it was built with.
TAggregatedTemporaryChessboardRegister::TAggregatedTemporaryChessboardRegister(TSolveControl* problem)
    : TAggregatedTemporaryChessboardRegister() {
  m_pProblem = problem;
  if (problem != nullptr) SetRegisterMemoryQuota(this, problem->m_Settings.m_ullTempRegMemLimitMB);
}

// Mode 0 clears the main table and also destroys the sub-registers, which the map holds as raw
// pointers and would not free itself.
TAggregatedTemporaryChessboardRegister::~TAggregatedTemporaryChessboardRegister() { Clear(0, true); }

// The counts are read one after another, so the sum is only a momentary figure while other threads
// insert or remove.
std::uint32_t TAggregatedTemporaryChessboardRegister::GetElementsIn() const {
  return TTemporaryChessboardRegister<0>::GetElementsIn() + m_uiDoubtfulElementsIn.load(std::memory_order_relaxed) +
         TChessboardRegister<bool>::GetElementsIn();
}

std::uint32_t TAggregatedTemporaryChessboardRegister::GetDoubtfulElementsIn() const {
  return m_uiDoubtfulElementsIn.load(std::memory_order_relaxed);
}

std::int64_t TAggregatedTemporaryChessboardRegister::GetBytesIn() const {
  return m_Table.Bytes() + m_llDoubtfulBytes.load(std::memory_order_relaxed);
}

// Takes the tighter of the two limits: with room for 100 entries by capacity but bytes for only
// 40, the answer is 40. Both differences are guarded by a comparison, since an overrun limit would
// otherwise wrap to a huge unsigned number. The narrowing cast cannot lose bits, as byteRoom is
// then below a 32-bit value.
std::uint32_t TAggregatedTemporaryChessboardRegister::FreeRoom() const {
  const std::uint32_t capacity = m_Quota.m_uiCapacity;
  const std::uint32_t elements = GetElementsIn();
  const std::uint32_t entryRoom = elements >= capacity ? 0 : capacity - elements;
  const std::int64_t bytes = GetBytesIn();
  const auto usable = static_cast<std::int64_t>(m_Quota.m_ullUsableBytes);
  const std::uint64_t byteRoom =
      bytes >= usable ? 0 : static_cast<std::uint64_t>(usable - bytes) / REGISTER_BYTES_PER_ENTRY;
  return byteRoom < entryRoom ? static_cast<std::uint32_t>(byteRoom) : entryRoom;
}

// Reaching either limit is enough. With capacity 0 this is true even for an empty register, which
// is why InsertIntoSubRegister tests for that case separately.
bool TAggregatedTemporaryChessboardRegister::IsFull() const {
  return GetElementsIn() >= m_Quota.m_uiCapacity || GetBytesIn() >= static_cast<std::int64_t>(m_Quota.m_ullUsableBytes);
}

// Doubtful entries do not count against the capacity here, though their bytes do count against the
// byte limit. So this can be true while IsFull is true as well.
bool TAggregatedTemporaryChessboardRegister::HasRoomForMainStore() const {
  return m_uiElementsIn.load(std::memory_order_relaxed) < m_Quota.m_uiCapacity &&
         GetBytesIn() < static_cast<std::int64_t>(m_Quota.m_ullUsableBytes);
}

// Takes no lock itself. The caller must hold the register lock or the creation lock for as long as
// it uses the pointer, because Clear destroys sub-registers under both.
TAggregatedTemporaryChessboardRegister::TSubRegister* TAggregatedTemporaryChessboardRegister::FindSubRegister(
    std::int64_t combinedKey) const {
  const auto it = m_mapDoubtful.find(combinedKey);
  return it == m_mapDoubtful.end() ? nullptr : it->second;
}

// A definite answer of the main table wins. From the sub-register only a no-mate counts, and it is
// weakened to doubtful; a mate stored there leaves the answer unknown. The shared lock is held to
// the end so that the sub-register cannot be destroyed during the probe.
std::uint8_t TAggregatedTemporaryChessboardRegister::Lookup(std::uint16_t plies, const TChessboard* board,
                                                            std::uint32_t shWord, std::int32_t heuristicsKey) {
  TSharedLockGuard registerLock(m_RegisterLock);
  const std::uint32_t hash = TemporaryRegisterHash(board->m_ucSquares);
  const std::uint8_t answer = Probe(plies, board->m_ucSquares, hash);
  if (answer != REGISTER_UNKNOWN) return answer;
  TSubRegister* sub = FindSubRegister(CombinedHeuristicsKey(shWord, heuristicsKey));
  if (sub == nullptr) return REGISTER_UNKNOWN;
  return sub->Probe(plies, board->m_ucSquares, hash) == REGISTER_NO_MATE ? REGISTER_DOUBTFUL : REGISTER_UNKNOWN;
}

// The upper bound is used for the main table only; the sub-register is still probed with plies
// alone, as in Lookup.
std::uint8_t TAggregatedTemporaryChessboardRegister::LookupWithBounds(std::uint16_t plies, std::uint16_t upper,
                                                                      const TChessboard* board, std::uint32_t shWord,
                                                                      std::int32_t heuristicsKey) {
  TSharedLockGuard registerLock(m_RegisterLock);
  const std::uint32_t hash = TemporaryRegisterHash(board->m_ucSquares);
  const std::uint8_t answer = ProbeWithBounds(plies, upper, board->m_ucSquares, hash);
  if (answer != REGISTER_UNKNOWN) return answer;
  TSubRegister* sub = FindSubRegister(CombinedHeuristicsKey(shWord, heuristicsKey));
  if (sub == nullptr) return REGISTER_UNKNOWN;
  return sub->Probe(plies, board->m_ucSquares, hash) == REGISTER_NO_MATE ? REGISTER_DOUBTFUL : REGISTER_UNKNOWN;
}

// Asks only the key's sub-register and never the main table. Unlike Lookup, it passes on a
// definite answer found there and reports both a missing sub-register and an unknown position as
// doubtful.
std::uint8_t LookupPositionResult(TAggregatedTemporaryChessboardRegister* reg, std::uint16_t a, std::uint16_t b,
                                  const TChessboard* board, std::uint32_t shWord, std::int32_t heuristicsKey) {
  TSharedLockGuard registerLock(reg->m_RegisterLock);
  TAggregatedTemporaryChessboardRegister::TSubRegister* sub =
      reg->FindSubRegister(CombinedHeuristicsKey(shWord, heuristicsKey));
  if (sub == nullptr) return REGISTER_DOUBTFUL;
  const std::uint8_t answer = sub->ProbeBoth(a, b, board->m_ucSquares, TemporaryRegisterHash(board->m_ucSquares));
  return answer == REGISTER_UNKNOWN ? REGISTER_DOUBTFUL : answer;
}

std::int16_t TAggregatedTemporaryChessboardRegister::GetShortestKnownMate(std::uint16_t n, const TChessboard* board,
                                                                          std::uint32_t shWord,
                                                                          std::int32_t heuristicsKey) {
  const auto answer = static_cast<std::int8_t>(Lookup(n, board, shWord, heuristicsKey));
  // The signed cast turns codes from 128 up into negative values, which are returned as they are,
  // like 0. Stopping at 1 matters because 1 - 2 would wrap to 65535 plies. For n = 5 with mates
  // known at 5 and 3 but not at 1, the call for 3 returns 3, and so does the call for 5.
  if (answer <= 0 || n == 1) return answer;
  // Known to mate within n: try n - 2, down to the first length that is not
  // known to mate. (Lookup of 0 plies never answers a mate, so this ends.)
  const std::int16_t shorter = GetShortestKnownMate(static_cast<std::uint16_t>(n - 2), board, shWord, heuristicsKey);
  return shorter > 0 ? shorter : static_cast<std::int16_t>(n);
}

void TAggregatedTemporaryChessboardRegister::InsertDoubtful(std::uint16_t plies, const TChessboard* board,
                                                            std::uint32_t shWord, std::int32_t heuristicsKey) {
  InsertIntoSubRegister(plies, board, shWord, heuristicsKey, false, true);
}

// The flag decides two things: a doubtful result is stored as no mate and may be dropped when
// short, while any other is stored as a mate and is kept at every length.
void TAggregatedTemporaryChessboardRegister::InsertDoubtfulResult(std::uint16_t plies, const TChessboard* board,
                                                                  std::uint32_t shWord, std::int32_t heuristicsKey,
                                                                  bool doubtful) {
  InsertIntoSubRegister(plies, board, shWord, heuristicsKey, !doubtful, doubtful);
}

void TAggregatedTemporaryChessboardRegister::InsertIntoSubRegister(std::uint16_t plies, const TChessboard* board,
                                                                   std::uint32_t shWord, std::int32_t heuristicsKey,
                                                                   bool mate, bool dropShortWhenFlagged) {
  // Step 1: a full register makes room first; capacity 0 disables doubtful stores.
  if (IsFull()) {
    if (m_Quota.m_uiCapacity == 0) return;
    // The insert goes on afterwards without asking IsFull again.
    EmptySomeDataWhenRegisterFull(this, false);
  }
  // Step 2: short results are dropped while the register keeps none
  if (dropShortWhenFlagged && m_bStoreShortResults.load(std::memory_order_relaxed) == 0 &&
      plies == SHORT_RESULT_PLIES) {
    return;
  }
  // A register that was never given slots stores nothing.
  if (m_uiSlotCount == 0) return;
  // Step 3: look up the sub-register of the heuristics key under the creation lock, which keeps the map from changing
  // under us: it changes only while this lock and the exclusive register lock are held.
  TCriticalSectionGuard creationLock(m_csCreation, true);
  // RemoveAllDoubtful splits such a key again, so both must agree on which half holds which value.
  const std::int64_t key = CombinedHeuristicsKey(shWord, heuristicsKey);
  try {
    if (TSubRegister* sub = FindSubRegister(key)) {
      // Step 5: an existing sub-register takes the entry. The new entries are counted by the insert itself: a clean-up
      // may take entries out of this sub-register meanwhile.
      m_uiDoubtfulElementsIn.fetch_add(sub->Insert(plies, board, mate), std::memory_order_relaxed);
      return;
    }
    // Step 4: a new sub-register for the key, sized like the others, holding the entry
    std::unique_ptr<TSubRegister, TSubRegisterDeleter> created(new TSubRegister());
    // Owner and byte counter are set before the slots are allocated, so that the memory is charged
    // to this register from the start.
    created->m_bTemporary = 1;
    created->m_pOwner = this;
    created->m_Table.m_pSharedBytes = &m_llDoubtfulBytes;
    created->AllocateRegisterSlots(m_uiSlotCount);
    // The sub-register is not in the map yet, so no lookup can meet it half built, and the
    // register lock is not needed here.
    const std::uint32_t added = created->Insert(plies, board, mate);
    {
      // Lookups read the map under the shared lock, so only the emplace itself has to shut them
      // out.
      TExclusiveLockGuard registerLock(m_RegisterLock);
      m_mapDoubtful.emplace(key, created.get());
    }
    // Ownership is given up only once the map holds the pointer. If emplace runs out of memory,
    // the unique_ptr still destroys the sub-register.
    created.release();
    m_uiDoubtfulElementsIn.fetch_add(added, std::memory_order_relaxed);
  } catch (const std::bad_alloc&) {
    // Step 6: out of memory, the result is not stored and the register makes room.
    if (m_Quota.m_uiCapacity != 0) EmptySomeDataWhenRegisterFull(this, false);
  }
}

// A positive mode clears only the main part, a negative one only the sub-registers, and 0 does
// both. The pin counts in m_mapPins are left alone in each case.
void TAggregatedTemporaryChessboardRegister::Clear(std::int8_t mode, bool noRepaint) {
  // The creation lock first (lock order): sub-registers are found under it
  // without the register lock.
  std::lock_guard creationLock(m_csCreation);
  TExclusiveLockGuard registerLock(m_RegisterLock);
  if (mode >= 0) TTemporaryChessboardRegister<0>::Clear(mode > 0, noRepaint);
  if (mode <= 0) {
    for (auto& [key, sub] : m_mapDoubtful) {
      // Each sub-register is emptied and then destroyed while its stale pointer is still in the
      // map; the exclusive lock keeps lookups from following it before the map is cleared.
      sub->ClearCounting(false, &m_uiDoubtfulElementsIn, noRepaint);
      TSubRegisterDeleter()(sub);
    }
    m_mapDoubtful.clear();
    m_uiDoubtfulElementsIn.store(0, std::memory_order_relaxed);
  }
}

// Each sub-register points back to its owner and to the owner's byte counter. Once maps have been
// swapped these pointers lead to the wrong register, and later byte changes would be charged
// there.
void TAggregatedTemporaryChessboardRegister::AdoptSubRegisters() {
  for (auto& [key, sub] : m_mapDoubtful) {
    sub->m_pOwner = this;
    sub->m_Table.m_pSharedBytes = &m_llDoubtfulBytes;
  }
}

// Exchanges the whole state, settings and file paths included, but not the locks, which stay with
// their objects. It takes no lock, so the caller must keep other threads away from both registers.
// Fields are listed one by one, so a newly added field has to be added here too.
void TAggregatedTemporaryChessboardRegister::Swap(TAggregatedTemporaryChessboardRegister& other) {
  // TChessboardRegister<bool> part.
  std::map<std::uint16_t, TSolvedPositionsOfPlies>::swap(other);
  std::swap(m_ucStartPosition, other.m_ucStartPosition);
  std::swap(m_bPrune, other.m_bPrune);
  std::swap(m_bTemporary, other.m_bTemporary);
  SwapAtomics(m_bStoreShortResults, other.m_bStoreShortResults);
  std::swap(m_StartId, other.m_StartId);
  SwapHeader(other);
  std::swap(m_sStoreFilePath, other.m_sStoreFilePath);
  std::swap(m_sInfoFilePath, other.m_sInfoFilePath);
  SwapAtomics(m_uiStoreElements, other.m_uiStoreElements);
  std::swap(m_Quota, other.m_Quota);
  std::swap(m_pOwner, other.m_pOwner);
  // Table part.
  SwapTables(m_Table, other.m_Table);
  SwapAtomics(m_uiElementsIn, other.m_uiElementsIn);
  // Aggregated part.
  m_mapDoubtful.swap(other.m_mapDoubtful);
  SwapAtomics(m_uiDoubtfulElementsIn, other.m_uiDoubtfulElementsIn);
  SwapAtomics(m_llDoubtfulBytes, other.m_llDoubtfulBytes);
  m_mapPins.swap(other.m_mapPins);
  std::swap(m_ullLastCleanupTick, other.m_ullLastCleanupTick);
  std::swap(m_pProblem, other.m_pProblem);
  std::swap(m_pfnAutoSaveStep, other.m_pfnAutoSaveStep);
  std::swap(m_uiSlotCount, other.m_uiSlotCount);
  // The sub-registers count into their owner's doubtful figures.
  AdoptSubRegisters();
  // Both sides need this, as each now holds sub-registers that still point to the other.
  other.AdoptSubRegisters();
}

// Narrower than Swap: only the stored entries, their pins and their counters change places. Each
// register keeps its quota, solved positions, file paths, problem and its own m_uiSlotCount, which
// sizes sub-registers created later.
void TAggregatedTemporaryChessboardRegister::SwapContents(TAggregatedTemporaryChessboardRegister& other) {
  m_mapPins.swap(other.m_mapPins);
  m_mapDoubtful.swap(other.m_mapDoubtful);
  SwapTables(m_Table, other.m_Table);
  SwapAtomics(m_uiDoubtfulElementsIn, other.m_uiDoubtfulElementsIn);
  SwapAtomics(m_llDoubtfulBytes, other.m_llDoubtfulBytes);
  SwapAtomics(m_uiElementsIn, other.m_uiElementsIn);
  AdoptSubRegisters();
  other.AdoptSubRegisters();
}

// The number is kept as well as applied, because InsertIntoSubRegister sizes new sub-registers by
// it and stores nothing while it is 0. No lock is taken here, although the map is walked.
void TAggregatedTemporaryChessboardRegister::SetSlotCount(std::uint32_t n) {
  m_uiSlotCount = n;
  AllocateRegisterSlots(n);
  for (auto& [key, sub] : m_mapDoubtful) sub->AllocateRegisterSlots(n);
}

std::uint32_t TAggregatedTemporaryChessboardRegister::RemoveNMovers(std::uint16_t n) {
  TCriticalSectionGuard cleanupLock(g_RegisterCleanupLock, true);
  WriteRegisterInfoLog(this, "TAggregatedTemporaryChessboardRegister::RemoveNMovers start.", n, 0);
  std::uint32_t removed = TTemporaryChessboardRegister<0>::RemoveNMovers(n);
  // Shared mode is enough to keep the map and its sub-registers in place during the walk, since
  // adding or destroying one needs the lock exclusively.
  TSharedLockGuard registerLock(m_RegisterLock);
  for (auto& [key, sub] : m_mapDoubtful) removed += sub->RemoveNMovers(n);
  WriteRegisterInfoLog(this, "TAggregatedTemporaryChessboardRegister::RemoveNMovers complete.", n, 0);
  return removed;
}

// Works from the pin counts: a key is removed only if m_mapPins lists it with 0 pins, so
// sub-registers in use are spared.
std::uint32_t TAggregatedTemporaryChessboardRegister::RemoveAllDoubtful() {
  // The keys are copied first, so that RemoveDoubtful is called after the shared lock is released
  // and with no iterator open on the map.
  std::vector<std::int64_t> unpinned;
  {
    TSharedLockGuard registerLock(m_RegisterLock);
    for (const auto& [key, pins] : m_mapPins) {
      if (pins == 0) unpinned.push_back(key);
    }
  }
  std::uint32_t removed = 0;
  for (const std::int64_t key : unpinned) {
    // The low 32 bits are the first part of the key and the high 32 bits the second:
    // 0x0000000500000002 gives 2 and 5. The shift of a signed key keeps the sign, so a high half
    // of 0xFFFFFFFF comes back as -1.
    removed += RemoveDoubtful(this, static_cast<std::uint32_t>(key), static_cast<std::int32_t>(key >> 32));
  }
  return removed;
}
