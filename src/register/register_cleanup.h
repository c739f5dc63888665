#pragma once
// Clean-up of the temporary register under memory pressure: first the
// doubtful results of heuristics no longer in use, then the shortest results
// (the cheapest to find again), then ever longer ones, until enough is free.
// One clean-up runs at a time in the whole process.

#include <atomic>
#include <cstdint>

#include "platform/critical_section.h"

class TAggregatedTemporaryChessboardRegister;

// Lets one clean-up run at a time for all problems (spin count 4000). Lock
// order: a register's creation lock, this lock, the register lock, a table
// lock, a slot.
extern TCriticalSection g_RegisterCleanupLock;
// 1 while a clean-up runs; read before the lock, so that searches never
// queue behind a running clean-up.
extern std::atomic<std::uint8_t> g_bRegisterCleanupBusy;
// The last n of the removal loop; later clean-ups start two levels below it.
extern std::atomic<std::int16_t> g_shRegisterCleanupLastLevel;

// The solve of a problem starts the removal levels afresh.
void ResetRegisterCleanupLevel();

// Frees room in the register. allocationFailed false: the register reached
// its quota; true: an allocation of the caller failed (nothing is freed then
// while a quarter of the capacity is still free). Returns at once when
// another clean-up runs or this register's last one ended within 16 ms.
void EmptySomeDataWhenRegisterFull(TAggregatedTemporaryChessboardRegister* reg, bool allocationFailed);

// Unpins the key, or empties its sub-register when it is not pinned (the
// sub-register stays with its slot array). Returns the entries removed.
std::uint32_t RemoveDoubtful(TAggregatedTemporaryChessboardRegister* reg, std::uint32_t shWord,
                             std::int32_t heuristicsKey);
// Adds one pin to the key: its doubtful results survive clean-ups.
void PinDoubtfulSubRegister(TAggregatedTemporaryChessboardRegister* reg, std::uint32_t shWord,
                            std::int32_t heuristicsKey);
