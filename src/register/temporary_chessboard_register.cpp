/*
 * Keeps, for each stored position, two bounds on the length of a mate in a hash table that many
 * threads probe and fill at once. Probes and inserts share the table lock and exclude each other
 * only on the slot they touch; clearing takes the table lock exclusively. The probes differ only
 * in the rule they hand to ProbeItem, while both kinds of insert run through InsertResult, which
 * tightens the bounds or appends an item. The entry count lives beside the table, so code that
 * adds or frees entries must adjust it too. AllocateRegisterSlots has to run first: without slots,
 * probes answer unknown and inserts store nothing.
 */
#include "register/temporary_chessboard_register.h"

#include <new>
#include <stdexcept>
#include <string>

#include "board/fen_placement.h"
#include "board/solve_control.h"
#include "platform/critical_section_guard.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_cleanup.h"
#include "register/register_info_log.h"
#include "register/register_window.h"
#include "register/temporary_register_hash.h"

namespace {

// Search modes of 2 and above run without special heuristics.
constexpr std::uint8_t FIRST_EXACT_SEARCH_MODE = 2;

std::string FenForMessage(const TChessboard* board) { return GetFenString(board, false); }

// Takes the bounds as copies, because the item itself may change or be freed once the insert has
// released its locks.
void ReportIncoherentEntry(IEngineHost& host, const TChessboard* board, std::uint16_t plies, bool mate,
                           std::uint16_t movesMate, std::uint16_t movesNoMate) {
  const std::string text = FenForMessage(board) + "\n\nnMoves=" + std::to_string(plies) +
                           ", bThereIsMate=" + (mate ? "1" : "0") + "\nMovesMate=" + std::to_string(movesMate) +
                           ", MovesNoMate=" + std::to_string(movesNoMate);
  host.ShowMessage("Error", text, TMessageIcon::None);
}

// Answers a probe from the entry of the position, read under the table's
// shared lock and the slot's spin byte; unknown without slots or entry.
template <typename Answer>
std::uint8_t ProbeItem(TRWSpinLock& tableLock, TRegisterCombinedMap& table, const TFigureCode* squares,
                       std::uint32_t hash, Answer&& answer) {
  // Held to the end of the probe, so that no clear can free the slot array under it.
  TSharedLockGuard guard(tableLock);
  if (!table.HasSlots()) return REGISTER_UNKNOWN;
  const std::uint32_t index = table.SlotIndexOf(hash);
  // An empty slot answers unknown without being taken, so that the many
  // misses write nothing into the slot array that every thread reads. An
  // entry being added to it just now counts as added after the probe.
  const std::uint64_t peeked = table.PeekSlot(index);
  if (!TRegisterCombinedMap::HasBucket(peeked)) return REGISTER_UNKNOWN;
  // The peeked word may be out of date by the time the slot is taken, so it serves only as a hint;
  // the search below uses the word LockSlot returns.
  TRegisterCombinedMap::PrefetchBucket(peeked);
  const std::uint64_t word = table.LockSlot(index);
  std::uint8_t result = REGISTER_UNKNOWN;
  // The rule runs while the slot is held, so it must stay short and must not probe this table
  // again.
  if (const TTemporaryRegisterItem* item = TRegisterCombinedMap::FindItem(word, squares)) result = answer(*item);
  table.UnlockSlot(index);
  return result;
}

}  // namespace

template <int Doubtful>
std::uint32_t TTemporaryChessboardRegister<Doubtful>::GetElementsIn() const {
  // Relaxed is enough for a plain count: it orders no other data and may briefly lag behind the
  // table.
  return m_uiElementsIn.load(std::memory_order_relaxed);
}

template <int Doubtful>
TAggregatedTemporaryChessboardRegister* TTemporaryChessboardRegister<Doubtful>::OwningAggregate() {
  if constexpr (Doubtful == 0) {
    // A main table exists only as the base of an aggregated register.
    return static_cast<TAggregatedTemporaryChessboardRegister*>(this);
  } else {
    return m_pOwner;
  }
}

// A refutation also covers shorter searches and a mate also covers longer ones. With MovesNoMate 5
// and MovesMate 9 in the main table, 3 and 5 plies give no mate, 9 and 11 give mate, and 7 stays
// unknown.
template <int Doubtful>
std::uint8_t TTemporaryChessboardRegister<Doubtful>::Probe(std::uint16_t plies, const TFigureCode* squares,
                                                           std::uint32_t hash) {
  return ProbeItem(m_TableLock, m_Table, squares, hash, [&](const TTemporaryRegisterItem& item) -> std::uint8_t {
    if (item.MovesNoMate != 0 && item.MovesNoMate >= plies) return REGISTER_NO_MATE;
    // In a sub-register MovesMate is a limit on being free of doubt, not a mate length, so it must
    // not answer here.
    if (Doubtful == 0 && item.MovesMate != 0 && item.MovesMate <= plies) return REGISTER_MATE;
    return REGISTER_UNKNOWN;
  });
}

// The order of the tests matters, since a mate within plies usually lies within upper as well.
// With MovesNoMate 3 and MovesMate 9, a probe for 5 plies gives 2 when upper is 11 and unknown
// when upper is 7.
template <int Doubtful>
std::uint8_t TTemporaryChessboardRegister<Doubtful>::ProbeWithBounds(std::uint16_t plies, std::uint16_t upper,
                                                                     const TFigureCode* squares,
                                                                     std::uint32_t hash) requires(Doubtful == 0) {
  return ProbeItem(m_TableLock, m_Table, squares, hash, [&](const TTemporaryRegisterItem& item) -> std::uint8_t {
    if (item.MovesNoMate != 0 && item.MovesNoMate >= plies) return REGISTER_NO_MATE;
    if (item.MovesMate != 0 && item.MovesMate <= plies) return REGISTER_MATE;
    if (item.MovesMate != 0 && item.MovesMate <= upper) return REGISTER_LONGER_MATE;
    return REGISTER_UNKNOWN;
  });
}

// Doubt wins over a known mate limit. With MovesNoMate 5 and MovesMate 9, a = 7 and b = 9 give 1,
// while a = 5 or b = 11 gives 0.
template <int Doubtful>
std::uint8_t TTemporaryChessboardRegister<Doubtful>::ProbeBoth(std::uint16_t a, std::uint16_t b,
                                                               const TFigureCode* squares,
                                                               std::uint32_t hash) requires(Doubtful == 1) {
  return ProbeItem(m_TableLock, m_Table, squares, hash, [&](const TTemporaryRegisterItem& item) -> std::uint8_t {
    if (item.MovesNoMate != 0 && item.MovesNoMate >= a) return 0;
    return item.MovesMate != 0 && item.MovesMate >= b ? 1 : 0;
  });
}

template <int Doubtful>
std::uint32_t TTemporaryChessboardRegister<Doubtful>::Insert(std::uint16_t plies, const TChessboard* board, bool mate) {
  return InsertResult(plies, board, mate, false);
}

template <int Doubtful>
std::uint32_t TTemporaryChessboardRegister<Doubtful>::InsertLoaded(std::uint16_t plies, const TChessboard* board,
                                                                   bool mate) requires(Doubtful == 0) {
  return InsertResult(plies, board, mate, true);
}

// Returns 1 only for an appended item; a tightened bound, a dropped result and a failed allocation
// all return 0.
template <int Doubtful>
std::uint32_t TTemporaryChessboardRegister<Doubtful>::InsertResult(std::uint16_t plies, const TChessboard* board,
                                                                   bool mate, bool loaded) {
  constexpr std::uint16_t SHORT_RESULT_PLIES = 3;
  if (m_bStoreShortResults.load(std::memory_order_relaxed) == 0 && plies <= SHORT_RESULT_PLIES) return 0;
  const TFigureCode* squares = board->m_ucSquares;
  const std::uint32_t hash = TemporaryRegisterHash(squares);

  // Locked by hand rather than by a guard, because both locks must be gone before the clean-up or
  // the message box; each return below has to release what it holds.
  m_TableLock.LockShared();
  if (!m_Table.HasSlots()) {
    m_TableLock.UnlockShared();
    return 0;
  }
  const std::uint32_t index = m_Table.SlotIndexOf(hash);
  const std::uint64_t word = m_Table.LockSlot(index);
  std::uint32_t added = 0;
  bool incoherent = false;
  const TSolveControl* solve = nullptr;  // the solve that is told of an incoherent entry
  std::uint16_t movesMate = 0;
  std::uint16_t movesNoMate = 0;
  try {
    if (TTemporaryRegisterItem* item = TRegisterCombinedMap::FindItem(word, squares)) {
      if constexpr (Doubtful == 0) {
        if (mate) {
          // 0 means no mate is known, so it is tested apart from the comparison. A stored 9
          // becomes 7 when a mate in 7 arrives, and a later 11 changes nothing.
          if (item->MovesMate == 0 || item->MovesMate > plies) item->MovesMate = plies;
        } else if (item->MovesNoMate < plies) {
          item->MovesNoMate = plies;
        }
        if (item->MovesMate != 0 && item->MovesNoMate >= item->MovesMate) {
          // A mate and a longer refutation can only both be known when
          // heuristics pruned the refutation's search: the mate wins.
          const TSolveControl* problem = OwningAggregate()->m_pProblem;
          if (problem == nullptr) problem = SolveControlOf(board);
          const bool quickMode = problem != nullptr && problem->m_bSafeMode == 0;
          if (loaded || (board->m_ucSearchMode < FIRST_EXACT_SEARCH_MODE && !quickMode)) {
            // Cuts the refutation back to two plies below the mate: a mate in 7 leaves no mate in
            // 5. A mate in 1 leaves 0, nothing known, where the subtraction would wrap round to
            // 65535.
            item->MovesNoMate = item->MovesMate == 1 ? 0 : static_cast<std::uint16_t>(item->MovesMate - 2);
          } else if ((problem != nullptr ? problem->m_Settings : DefaultEngineSettings()).m_bCheckTempRegCoherency) {
            // The entry keeps both bounds as they are; what the message needs is copied while the
            // slot is still held.
            incoherent = true;
            solve = problem;
            movesMate = item->MovesMate;
            movesNoMate = item->MovesNoMate;
          }
        }
      } else {
        // Both fields of a sub-register item are maxima, so the larger value stays and an unset 0
        // gives way without a special case.
        std::uint16_t& field = mate ? item->MovesMate : item->MovesNoMate;
        if (field < plies) field = plies;
      }
    } else {
      // The append can run out of memory, so the count is raised only after it has succeeded.
      m_Table.AppendNewItem(index, squares, NewEntryResultWord(plies, mate));
      m_uiElementsIn.fetch_add(1, std::memory_order_relaxed);
      added = 1;
    }
  } catch (const std::bad_alloc&) {
    // The slot first: a clean-up visits every slot and would wait on it forever.
    m_Table.UnlockSlot(index);
    // The table lock must go as well: ClearCounting takes it exclusively and would wait for this
    // thread's own shared hold.
    m_TableLock.UnlockShared();
    OnInsertOutOfMemory();
    return 0;
  }
  m_Table.UnlockSlot(index);
  m_TableLock.UnlockShared();
  // Shown after the locks are gone: the box waits for the user.
  if (incoherent) ReportIncoherentEntry(HostOf(solve), board, plies, mate, movesMate, movesNoMate);
  return added;
}

// Must be called with neither the slot nor the table lock held. The result that failed to go in is
// not tried again.
template <int Doubtful>
void TTemporaryChessboardRegister<Doubtful>::OnInsertOutOfMemory() {
  TAggregatedTemporaryChessboardRegister* aggregate = OwningAggregate();
  if (aggregate == nullptr) return;
  WriteRegisterInfoLog(aggregate, "Exception caught in method TChessboardRegister::Insert", 0, 0);
  EmptySomeDataWhenRegisterFull(aggregate, false);
}

// Takes the same amount off both counts so that they stay in step. The counts are unsigned, so
// count must not exceed what was added before.
template <int Doubtful>
void TTemporaryChessboardRegister<Doubtful>::SubtractEntries(std::uint32_t count,
                                                             std::atomic<std::uint32_t>* doubtfulCounter) {
  m_uiElementsIn.fetch_sub(count, std::memory_order_relaxed);
  if (doubtfulCounter != nullptr) doubtfulCounter->fetch_sub(count, std::memory_order_relaxed);
}

template <int Doubtful>
void TTemporaryChessboardRegister<Doubtful>::Clear(bool keepSlotArray, bool noRepaint) {
  ClearCounting(keepSlotArray, nullptr, noRepaint);
}

template <int Doubtful>
void TTemporaryChessboardRegister<Doubtful>::ClearCounting(bool keepSlotArray,
                                                           std::atomic<std::uint32_t>* doubtfulCounter,
                                                           bool noRepaint) {
  TExclusiveLockGuard tableLock(m_TableLock);
  const TAggregatedTemporaryChessboardRegister* aggregate = noRepaint ? nullptr : OwningAggregate();
  TClearingRepaint repaint(aggregate != nullptr ? &HostOf(aggregate->m_pProblem) : nullptr, noRepaint);
  std::uint64_t freedSinceRepaint = 0;
  for (std::uint32_t i = 0; i < m_Table.m_uiSlotCount; ++i) {
    freedSinceRepaint += m_Table.FreeSlot(i);
    if (repaint.AfterSlot(i)) {
      // So that a display of the counts falls while the table is cleared.
      SubtractEntries(static_cast<std::uint32_t>(freedSinceRepaint), doubtfulCounter);
      freedSinceRepaint = 0;
    }
  }
  // Until AllocateRegisterSlots runs again, a table without its array stores nothing.
  if (!keepSlotArray) m_Table.FreeSlotArray();
  // Qualified because the Clear of this class hides the one of the base.
  TChessboardRegister<bool>::Clear();
  // Takes only what the repaint steps have not yet taken: of 1000 entries with 300 subtracted on
  // the way, 700 remain here, so the doubtful counter loses 1000 in all.
  const std::uint32_t rest = m_uiElementsIn.exchange(0, std::memory_order_relaxed);
  if (doubtfulCounter != nullptr) doubtfulCounter->fetch_sub(rest, std::memory_order_relaxed);
}

template <int Doubtful>
std::uint32_t TTemporaryChessboardRegister<Doubtful>::RemoveNMovers(std::uint16_t n) {
  TAggregatedTemporaryChessboardRegister* aggregate = OwningAggregate();
  // The removal passes share one scratch array.
  TCriticalSectionGuard cleanupLock(g_RegisterCleanupLock, true);
  WriteRegisterInfoLog(aggregate, "TTemporaryChessboardRegister::RemoveNMovers start.", n, 0);
  std::uint32_t removed;
  {
    // Shared is enough, so other threads can go on probing and inserting during the pass. The
    // clean-up lock is taken before the table lock.
    TSharedLockGuard tableLock(m_TableLock);
    // For n = 7 a sub-register item goes when MovesMate is at most 7 and MovesNoMate at most 5.
    // Below 2 the bound is set to 0, as n - 2 would wrap to a huge value.
    const std::uint16_t noMateBound = Doubtful == 0 ? n : static_cast<std::uint16_t>(n < 2 ? 0 : n - 2);
    removed = m_Table.RemoveNMovers(n, noMateBound);
    SubtractEntries(removed, Doubtful == 1 && aggregate != nullptr ? &aggregate->m_uiDoubtfulElementsIn : nullptr);
  }
  WriteRegisterInfoLog(aggregate, "TTemporaryChessboardRegister::RemoveNMovers complete.", n, 0);
  return removed;
}

template <int Doubtful>
void TTemporaryChessboardRegister<Doubtful>::AllocateRegisterSlots(std::uint32_t n) {
  // n & (n - 1) clears the lowest set bit, so only a power of two leaves 0: 8 & 7 is 0, 12 & 11 is
  // 8. Zero would pass that test and is refused separately.
  if (n == 0 || (n & (n - 1)) != 0) throw std::invalid_argument("Error in AllocateRegisterSlots()");
  if (!m_Table.HasSlots()) {
    if (!m_Table.AllocateSlotArray(n)) throw std::bad_alloc();
    return;
  }
  if (m_Table.m_uiSlotCount == n) return;
  TAggregatedTemporaryChessboardRegister* aggregate = Doubtful == 1 ? m_pOwner : nullptr;
  std::atomic<std::uint32_t>* doubtfulCounter = aggregate != nullptr ? &aggregate->m_uiDoubtfulElementsIn : nullptr;
  try {
    // True means the entries have moved and the count still holds; false falls through to the
    // fresh, empty array below.
    if (m_Table.Rehash(n)) return;
  } catch (const std::runtime_error&) {
    // The rehash dropped every entry before it gave up.
    SubtractEntries(m_uiElementsIn.load(std::memory_order_relaxed), doubtfulCounter);
    throw;
  }
  m_Table.FreeSlotArray();
  // Corrected before the allocation, so that the counts are right even when it fails and the table
  // is left without slots.
  SubtractEntries(m_uiElementsIn.load(std::memory_order_relaxed), doubtfulCounter);
  if (!m_Table.AllocateSlotArray(n)) throw std::bad_alloc();
}

// The member templates are defined only in this source file and the header declares both instances
// extern, so these two lines supply the code other sources link to.
template class TTemporaryChessboardRegister<0>;
template class TTemporaryChessboardRegister<1>;
