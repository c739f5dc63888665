#pragma once
// TAggregatedTemporaryChessboardRegister: the temporary register of one
// problem, shared by every thread that solves it. Its own table (the base)
// holds certain results; one doubtful sub-register per heuristics key holds
// results that rest on the special heuristics active under that key, and
// answers only searches that run under the same key.
//
// Heuristics key of a board: high 32 bits the board's heuristics key, low 32
// bits its SH_ word.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>

#include "platform/critical_section.h"
#include "register/temporary_chessboard_register.h"
#include "register/tmp_reg_load_statistics.h"

class TSolveControl;

// The key of the sub-register maps: heuristics key << 32 | SH word.
constexpr std::int64_t CombinedHeuristicsKey(std::uint32_t shWord, std::int32_t heuristicsKey) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(heuristicsKey)) << 32) |
                                   shWord);
}

class TAggregatedTemporaryChessboardRegister : public TTemporaryChessboardRegister<0> {
 public:
  using TSubRegister = TTemporaryChessboardRegister<1>;

  // Empty, without slot array (SetSlotCount gives it one), temporary flag 1.
  TAggregatedTemporaryChessboardRegister();
  // The same, owned by the problem (seen through its solve control).
  explicit TAggregatedTemporaryChessboardRegister(TSolveControl* problem);
  // Clears everything (without repainting) and deletes the sub-registers.
  ~TAggregatedTemporaryChessboardRegister();

  // Main-table count + doubtful count + own store count.
  std::uint32_t GetElementsIn() const override;
  std::uint32_t GetDoubtfulElementsIn() const override;
  // Empties the sub-registers of every key whose pin count is 0; returns the
  // number of entries removed.
  std::uint32_t RemoveAllDoubtful() override;

  // 1 mate within plies, 0 no mate within plies, 255 doubtful under the same
  // heuristics key, 254 not known.
  std::uint8_t Lookup(std::uint16_t plies, const TChessboard* board, std::uint32_t shWord, std::int32_t heuristicsKey);
  // As Lookup, with 2 for a known mate longer than plies but within upper.
  std::uint8_t LookupWithBounds(std::uint16_t plies, std::uint16_t upper, const TChessboard* board,
                                std::uint32_t shWord, std::int32_t heuristicsKey);
  // The fewest plies known to mate within n, or Lookup's non-mate answer as a
  // signed number (0, -1 doubtful, -2 not known).
  std::int16_t GetShortestKnownMate(std::uint16_t n, const TChessboard* board, std::uint32_t shWord,
                                    std::int32_t heuristicsKey);

  // Stores a doubtful result for the key (creating its sub-register).
  void InsertDoubtful(std::uint16_t plies, const TChessboard* board, std::uint32_t shWord, std::int32_t heuristicsKey);
  // Stores a result for the key: doubtful raises MovesNoMate ('mate
  // doubtful'), not doubtful raises MovesMate ('mate not doubtful').
  void InsertDoubtfulResult(std::uint16_t plies, const TChessboard* board, std::uint32_t shWord,
                            std::int32_t heuristicsKey, bool doubtful);

  // mode >= 0 clears the main table (keeping its slot array when mode > 0);
  // mode <= 0 clears and deletes every sub-register. The pins stay.
  void Clear(std::int8_t mode, bool noRepaint);

  // Exchanges every field but the locks and critical sections.
  void Swap(TAggregatedTemporaryChessboardRegister& other);
  // Exchanges the contents only: pins, sub-registers, table and their counts.
  void SwapContents(TAggregatedTemporaryChessboardRegister& other);

  // Gives the main table and every sub-register n slots (a power of two),
  // keeping the entries. Run before the threads of a solve start.
  void SetSlotCount(std::uint32_t n);

  // Removes the entries of n plies or fewer from the main table, then from
  // every sub-register.
  std::uint32_t RemoveNMovers(std::uint16_t n);

  // Memory quota. Bytes held by all tables of the register.
  std::int64_t GetBytesIn() const;
  // Room left in entries: the smaller of the room under the entry capacity
  // and the byte room at 96 bytes an entry; 0 when either is used up.
  std::uint32_t FreeRoom() const;
  // GetElementsIn has reached the capacity, or the bytes the usable bytes.
  bool IsFull() const;
  // The main table may take another entry.
  bool HasRoomForMainStore() const;

  // Sub-register of the key, or null. The caller holds the register lock
  // (shared) or the creation lock.
  TSubRegister* FindSubRegister(std::int64_t combinedKey) const;

  // .tmpReg files. One level of every table: the main table's marker (12
  // bytes counted) and records, then each sub-register's in key order, under
  // the register lock and each table lock held shared. False when the size
  // limit stopped it. Throws TTmpRegFileError "Cannot write in
  // TAggregatedTemporaryChessboardRegister::SaveExact" when a marker cannot
  // be written.
  bool SaveExact(std::FILE* file, std::uint64_t limit, std::uint64_t& counter, std::uint16_t level);
  // Merges a .tmpReg file (plain or compressed, fileSize bytes, read from
  // its start) into the register, which has its slots already. Damaged
  // records are dropped and counted; false when any was. Throws
  // TTmpRegFileError for a file that cannot be read; records read before
  // stay. With logging every record goes to TmpRegLoad.log and the
  // decompressed image to UncompressedTmpRegLoadData.tmpReg.
  bool Load(std::FILE* file, std::uint64_t fileSize, TTmpRegLoadStatistics& statistics, bool logging);

  std::map<std::int64_t, TSubRegister*> m_mapDoubtful;
  std::atomic<std::uint32_t> m_uiDoubtfulElementsIn{0};
  std::map<std::int64_t, std::int32_t> m_mapPins;
  TCriticalSection m_csLog;
  TCriticalSection m_csCreation;
  std::uint64_t m_ullLastCleanupTick;   // read and written under g_RegisterCleanupLock
  TSolveControl* m_pProblem = nullptr;  // the owning problem
  // The auto-save step the clean-up runs first; set by the solve session of
  // the owning problem (null: no auto-save).
  void (*m_pfnAutoSaveStep)(TAggregatedTemporaryChessboardRegister* reg) = nullptr;
  std::uint32_t m_uiSlotCount = 0;
  // Bytes held by the sub-registers' tables.
  std::atomic<std::int64_t> m_llDoubtfulBytes{0};

 private:
  void InsertIntoSubRegister(std::uint16_t plies, const TChessboard* board, std::uint32_t shWord,
                             std::int32_t heuristicsKey, bool mate, bool dropShortWhenFlagged);
  // Points every sub-register at this register after an exchange.
  void AdoptSubRegisters();
};

// Asks only the sub-register of the key: 0 doubtful for at least a plies,
// 1 a mate not doubtful for at least b plies, else 0; 255 when the key has no
// sub-register or the position is not in it.
std::uint8_t LookupPositionResult(TAggregatedTemporaryChessboardRegister* reg, std::uint16_t a, std::uint16_t b,
                                  const TChessboard* board, std::uint32_t shWord, std::int32_t heuristicsKey);
