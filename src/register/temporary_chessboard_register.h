#pragma once
// TTemporaryChessboardRegister<0>: the main table of certain results (the
// base of the aggregated register); TTemporaryChessboardRegister<1>: one
// doubtful sub-register, the results reached under one heuristics key.
//
// Main table items: MovesMate is the fewest plies known to mate, MovesNoMate
// the most plies known not to mate (0: nothing known). Sub-register items:
// MovesNoMate is the most plies up to which the position is doubtful,
// MovesMate the most plies up to which a mate is known not to be doubtful.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "platform/rw_spin_lock.h"
#include "register/chessboard_register.h"
#include "register/register_combined_map.h"

class TAggregatedTemporaryChessboardRegister;

// Lookup answers.
inline constexpr std::uint8_t REGISTER_NO_MATE = 0;
inline constexpr std::uint8_t REGISTER_MATE = 1;
inline constexpr std::uint8_t REGISTER_LONGER_MATE = 2;  // bounded lookup: longer than asked, within the bound
inline constexpr std::uint8_t REGISTER_DOUBTFUL = 255;
inline constexpr std::uint8_t REGISTER_UNKNOWN = 254;

template <int Doubtful>
class TTemporaryChessboardRegister : public TChessboardRegister<bool> {
  static_assert(Doubtful == 0 || Doubtful == 1);

 public:
  // The base register with a table without slot array.
  TTemporaryChessboardRegister() = default;

  // Entries in the table.
  std::uint32_t GetElementsIn() const override;

  // Probes: table lock shared and the board's slot (hash of its squares)
  // while the item is read. A table without slots knows nothing (254).
  // <0>: 0 when NoMate != 0 and NoMate >= plies; else 1 when Mate != 0 and
  // Mate <= plies; else 254. <1>: 0 when NoMate != 0 and NoMate >= plies;
  // else 254.
  std::uint8_t Probe(std::uint16_t plies, const TFigureCode* squares, std::uint32_t hash);
  // As Probe, with 2 for a known mate longer than plies but within upper.
  std::uint8_t ProbeWithBounds(std::uint16_t plies, std::uint16_t upper, const TFigureCode* squares,
                               std::uint32_t hash) requires(Doubtful == 0);
  // 0 when NoMate != 0 and NoMate >= a; else 1 when Mate != 0 and Mate >= b;
  // else 0 (254 when the position is not there).
  std::uint8_t ProbeBoth(std::uint16_t a, std::uint16_t b, const TFigureCode* squares,
                         std::uint32_t hash) requires(Doubtful == 1);

  // <0>: stores a certain result (the shortest mate and the longest
  // refutation win; entries of searches with special heuristics are kept
  // coherent, others are reported when incoherent). <1>: raises MovesMate
  // (mate) or MovesNoMate (not mate) to plies. Results of 3 plies or fewer
  // are dropped while the store-short-results flag is 0. Out of memory: the
  // store is dropped, logged and a clean-up is started. Returns the number
  // of new entries (0 or 1).
  std::uint32_t Insert(std::uint16_t plies, const TChessboard* board, bool mate);
  // As Insert for records read from a file: always kept coherent, never
  // reported.
  std::uint32_t InsertLoaded(std::uint16_t plies, const TChessboard* board, bool mate) requires(Doubtful == 0);

  // Under the exclusive table lock: frees every slot (the slot array too
  // unless keepSlotArray), then clears the base register; the count becomes
  // 0. While freeing it repaints the main window now and then (unless
  // noRepaint) and takes what was freed so far off the count, and off
  // *doubtfulCounter when given.
  void Clear(bool keepSlotArray, bool noRepaint);
  void ClearCounting(bool keepSlotArray, std::atomic<std::uint32_t>* doubtfulCounter, bool noRepaint);

  // Removes the entries of n plies or fewer: main table items with MovesMate
  // <= n and MovesNoMate <= n; sub-register items with MovesMate <= n and
  // MovesNoMate <= n - 2 (0 for n < 2). Takes g_RegisterCleanupLock.
  std::uint32_t RemoveNMovers(std::uint16_t n);

  // Gives the table n slots (a power of two): allocates them when it has
  // none, rehashes the entries into a new array for another count, and when
  // the rehash runs out of memory drops every entry and allocates n fresh
  // slots. Throws std::bad_alloc when no slot array can be had. Run while no
  // search uses the register.
  void AllocateRegisterSlots(std::uint32_t n);

  // The aggregated register this table belongs to: itself for the main
  // table, the owner for a sub-register (null when it has none).
  TAggregatedTemporaryChessboardRegister* OwningAggregate();

  TRegisterCombinedMap m_Table;
  std::atomic<std::uint32_t> m_uiElementsIn{0};
  TRWSpinLock m_TableLock;

 private:
  std::uint32_t InsertResult(std::uint16_t plies, const TChessboard* board, bool mate, bool loaded);
  void OnInsertOutOfMemory();
  void SubtractEntries(std::uint32_t count, std::atomic<std::uint32_t>* doubtfulCounter);
};

// AllocateRegisterSlots(table, n) as the design names it.
template <int Doubtful>
void AllocateRegisterSlots(TTemporaryChessboardRegister<Doubtful>* table, std::uint32_t n) {
  table->AllocateRegisterSlots(n);
}

extern template class TTemporaryChessboardRegister<0>;
extern template class TTemporaryChessboardRegister<1>;
