#pragma once
// TChessboardRegister<bool>: the base of every register. Used alone it is the
// problem's solved-positions store (the inherited map: plies -> position ->
// entry); in temporary registers the map stays empty and the class carries
// the fields every register shares (start position, flags, header, register
// lock, memory quota, owner).

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "board/move.h"
#include "board/position_id.h"
#include "platform/rw_spin_lock.h"
#include "register/register_item.h"
#include "register/register_memory_quota.h"
#include "register/solved_problem_records.h"

class TAggregatedTemporaryChessboardRegister;

using TSolvedPositionsOfPlies = std::map<TChessboardRegisterItem, TSubproblemRegisterInfo<bool>>;

template <>
class TChessboardRegister<bool> : public std::map<std::uint16_t, TSolvedPositionsOfPlies> {
 public:
  // Empty store, zeroed start position and id, header zeroed with its version
  // words 988, prune and store-short-results flags 1, owner null, then the
  // memory quota.
  TChessboardRegister();
  // The same with a deferred lock (reader counters made by the first shared
  // hold): the store of a problem, most often never read.
  explicit TChessboardRegister(TDeferReaders);
  TChessboardRegister(const TChessboardRegister&) = delete;
  TChessboardRegister& operator=(const TChessboardRegister&) = delete;

  // Entries held: the store's element count here; tables and the aggregated
  // register count their own.
  virtual std::uint32_t GetElementsIn() const;
  // Doubtful entries: 0 but in the aggregated register.
  virtual std::uint32_t GetDoubtfulElementsIn() const;
  // Drops the doubtful results of unpinned heuristics: nothing here.
  virtual std::uint32_t RemoveAllDoubtful();

  // Empties the store, clears the header's two record flags and the key move
  // list, sets the count to 0 and the store-short-results flag to 1. Returns
  // the count it had.
  std::uint32_t Clear();
  // Exchanges the solved-problem headers and key move lists.
  void SwapHeader(TChessboardRegister& other);

  TFigureCode m_ucStartPosition[64];
  // 0 only while a .cspdb file is being read.
  std::uint8_t m_bPrune = 1;
  // 1 in every temporary register: no store file is read or written then.
  std::uint8_t m_bTemporary = 0;
  // 0 after a clean-up that freed too little: results of three plies or fewer
  // are then not stored. Written by the clean-up while searches read it.
  std::atomic<std::uint8_t> m_bStoreShortResults{1};
  TChessboardId m_StartId;
  TSolvedProblemInfo m_SolvedInfo;
  std::list<TMove> m_lstAllSolutionKeyMoves;
  std::string m_sStoreFilePath;  // .cspdb
  std::string m_sInfoFilePath;   // .cpdb
  // 1 once the file was read whole or found missing: only then may it be
  // rewritten from the store. A file not read yet, or one that exists but
  // could not be read, is never replaced by the little the store holds.
  std::uint8_t m_bStoreFileRead = 1;
  std::uint8_t m_bInfoFileRead = 1;
  std::atomic<std::uint32_t> m_uiStoreElements{0};
  // Guards the store map and, in an aggregated register, the sub-register
  // map and the pin map.
  TRWSpinLock m_RegisterLock;
  TRegisterMemoryQuota m_Quota;
  // The aggregated register that owns this one when it is a doubtful
  // sub-register; null otherwise.
  TAggregatedTemporaryChessboardRegister* m_pOwner = nullptr;
};
