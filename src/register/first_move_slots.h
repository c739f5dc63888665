#pragma once
// The shared first-move slots: a process-wide pool of four lists, each lent
// to one problem for one all-solutions solve pass. The problem's solver
// appends every key move it finds; the problem's search nodes on any thread
// read the list without a lock, seeing a move once the published count
// covers it.

#include <array>
#include <atomic>
#include <cstdint>

#include "board/move.h"

inline constexpr std::size_t FIRST_MOVE_SLOT_COUNT = 4;
inline constexpr std::size_t FIRST_MOVE_SLOT_MOVES = 255;

struct TFirstMoveSlot {
  std::atomic<std::uint8_t> m_ucReserved{0};   // writers take the next index here
  std::atomic<std::uint8_t> m_ucPublished{0};  // readers read this many moves
  std::atomic<std::uint8_t> m_bInUse{0};
  std::array<TMove, FIRST_MOVE_SLOT_MOVES> m_Moves{};
};

struct TFirstMoveSlotPool {
  std::array<TFirstMoveSlot, FIRST_MOVE_SLOT_COUNT> m_Slots;
  std::atomic<std::uint64_t> m_ullLent{0};
};

// The pool every solve of the process shares.
TFirstMoveSlotPool& SharedFirstMoveSlots();

// Holds one lent slot for the time of a solve pass and publishes it at the
// problem's place; gives it back when it goes out of scope.
class TFirstMoveSlotHolder {
 public:
  explicit TFirstMoveSlotHolder(TFirstMoveSlotPool& pool) : m_Pool(pool) {}
  ~TFirstMoveSlotHolder();
  TFirstMoveSlotHolder(const TFirstMoveSlotHolder&) = delete;
  TFirstMoveSlotHolder& operator=(const TFirstMoveSlotHolder&) = delete;

 private:
  friend TFirstMoveSlot* AcquireFirstMoveSlot(TFirstMoveSlotHolder& holder, std::atomic<TFirstMoveSlot*>& place);
  friend void ReleaseFirstMoveSlot(TFirstMoveSlotHolder& holder);
  TFirstMoveSlotPool& m_Pool;
  TFirstMoveSlot* m_pSlot = nullptr;
  std::atomic<TFirstMoveSlot*>* m_pPlace = nullptr;
};

// Lends a free slot, emptied, or none when all four are lent; the result is
// kept in the holder and stored at place.
TFirstMoveSlot* AcquireFirstMoveSlot(TFirstMoveSlotHolder& holder, std::atomic<TFirstMoveSlot*>& place);
// Clears place and gives the slot back; nothing when the holder has none.
void ReleaseFirstMoveSlot(TFirstMoveSlotHolder& holder);

// Appends the move; false when the slot is full (the move is then not
// kept: a slot is never written past its last move).
bool AppendFirstMove(TFirstMoveSlot& slot, TMove move);
// The move (from, to, promotion kind) is among the published ones.
bool ContainsFirstMove(const TFirstMoveSlot& slot, TMove move);
