#include "register/solved_positions_store.h"

#include <cstring>
#include <new>
#include <utility>

#include "board/position_id.h"
#include "board/text_error.h"
#include "platform/language.h"
#include "register/aggregated_temporary_register.h"
#include "register/register_cleanup.h"
#include "register/register_info_log.h"
#include "register/solved_positions_files.h"

namespace {

constexpr std::uint16_t MAX_STORE_PLIES = 599;
constexpr std::uint16_t SHORT_RESULT_PLIES = 3;

TChessboardRegisterItem ItemOf(const TChessboard* board) {
  TChessboardRegisterItem item;
  std::memcpy(item.m_ucSquares, board->m_ucSquares, sizeof item.m_ucSquares);
  return item;
}

// White entries (odd keys) answer for n: a mate in q for n >= q, no mate in
// q for n <= q. Black entries (even keys): White mates in q for n >= q,
// Black holds out for q for n <= q. The caller holds the lock.
TStoreAnswer LookupLocked(const TChessboardRegister<bool>& store, std::uint16_t n, const TChessboardRegisterItem& item,
                          bool white, TMove* move) {
  for (const auto& [q, positions] : store) {
    if (((q & 1) != 0) != white) continue;
    const auto entry = positions.find(item);
    if (entry == positions.end()) continue;
    const TSubproblemRegisterInfo<bool>& info = entry->second;
    TStoreAnswer answer = TStoreAnswer::Unknown;
    if (white) {
      if (info.m_ucResult == 1 && n >= q) answer = TStoreAnswer::Yes;
      if (info.m_ucResult == 0 && q >= n) answer = TStoreAnswer::No;
    } else {
      if (info.m_ucResult == 0 && n >= q) answer = TStoreAnswer::No;
      if (info.m_ucResult == 1 && q >= n) answer = TStoreAnswer::Yes;
    }
    if (IsKnown(answer)) {
      if (move != nullptr) *move = info.m_Move;
      return answer;
    }
  }
  return TStoreAnswer::Unknown;
}

// Drops the board's entries of its colour that the new entry (p, r) makes
// redundant: for White a mate in more plies (r = 1) or no mate in fewer
// (r = 0); for Black the mirror. Returns how many were dropped.
std::uint32_t DropRedundant(TChessboardRegister<bool>& store, std::uint16_t p, bool r, bool white,
                            const TChessboardRegisterItem& item) {
  std::uint32_t dropped = 0;
  for (auto plies = store.begin(); plies != store.end();) {
    const std::uint16_t q = plies->first;
    const bool sameColour = ((q & 1) != 0) == white;
    const bool beyond = white == r ? q > p : q < p;
    if (sameColour && q != p && beyond) {
      const auto entry = plies->second.find(item);
      if (entry != plies->second.end() && (entry->second.m_ucResult != 0) == r) {
        plies->second.erase(entry);
        ++dropped;
      }
    }
    plies = plies->second.empty() ? store.erase(plies) : std::next(plies);
  }
  return dropped;
}

[[noreturn]] void ThrowIncoherent(bool white) {
  if (g_LanguageId.load(std::memory_order_relaxed) != LANGUAGE_POLISH)
    throw TTextError("Incoherent information in TChessboardRegister::Insert()");
  throw TTextError(white ? "Sprzeczna informacja w TChessboardRegister::Insert()"
                         : "Sprzeczna informacja w TChessboardRegister::InsertDefence()");
}

bool InsertEntry(TChessboardRegister<bool>& store, std::uint16_t p, const TChessboard* board, bool r, const TMove* move,
                 bool writeFile, bool white) {
  // The parity says who is to move; a ply count the search cannot reach
  // would only mislead later lookups.
  if (p == 0 || p > MAX_STORE_PLIES || ((p & 1) != 0) != white) return true;

  // Step 1: short results are not kept while they are switched off
  if (store.m_bStoreShortResults.load(std::memory_order_relaxed) == 0 && p <= SHORT_RESULT_PLIES) return true;

  // Step 2: a full store has its owner clean up; still full, the result is not kept
  const std::uint32_t capacity = store.m_Quota.m_uiCapacity;
  TAggregatedTemporaryChessboardRegister* owner = store.m_pOwner;
  auto elements = [&] { return owner != nullptr ? owner->GetElementsIn() : store.GetElementsIn(); };
  if (elements() >= capacity) {
    if (owner != nullptr) EmptySomeDataWhenRegisterFull(owner, false);
    if (elements() >= capacity) return true;
  }

  const TChessboardRegisterItem item = ItemOf(board);
  bool allocationFailed = false;
  bool written = true;
  {
    // Step 3: take the register lock
    TExclusiveLockGuard guard(store.m_RegisterLock);
    // Step 4: look the position up
    const TStoreAnswer known = LookupLocked(store, p, item, white, nullptr);
    if (known == TStoreAnswer::Unknown) {
      // Step 5: enter an unknown position, drop the entries it makes redundant, write the file
      try {
        auto& positions = store[p];
        if (positions.find(item) == positions.end()) {
          TSubproblemRegisterInfo<bool> info;
          info.m_usPlies = p;
          info.m_usVersion = SOLVED_RECORD_VERSION;
          info.m_Move = move != nullptr ? *move : TMove{};
          info.m_ucResult = r ? 1 : 0;
          positions.emplace(item, info);
          if (white) store.m_uiStoreElements.fetch_add(1, std::memory_order_relaxed);
        }
        if (store.m_bPrune != 0) {
          const std::uint32_t dropped = DropRedundant(store, p, r, white, item);
          if (white) store.m_uiStoreElements.fetch_sub(dropped, std::memory_order_relaxed);
        }
      } catch (const std::bad_alloc&) {
        if (!white) throw;
        allocationFailed = true;
      }
      if (!allocationFailed && writeFile) written = WriteSolvedPositionsFile(store);
    } else if ((known == TStoreAnswer::Yes) != r) {
      // Step 6: a stored answer that contradicts the new one means the register is incoherent
      ThrowIncoherent(white);
    }
    // Step 7: a position known with the same answer stays as it is.
  }

  // Step 8: a failed allocation makes the owner clean up; only a sub-register has an owner to log to and to clean.
  if (allocationFailed && owner != nullptr) {
    WriteRegisterInfoLog(owner, "Exception caught in method TChessboardRegister::Insert", 0, 0);
    EmptySomeDataWhenRegisterFull(owner, true);
  }
  return written;
}

}  // namespace

void SetStartPosition(TChessboardRegister<bool>& store, const TChessboard* board, std::uint8_t* readLater) {
  {
    TExclusiveLockGuard guard(store.m_RegisterLock);
    // Step 1: the same start position keeps the store as it is
    if (std::memcmp(store.m_ucStartPosition, board->m_ucSquares, sizeof store.m_ucStartPosition) == 0) return;
    // Step 2: take the new position, its id and its file paths, and empty the store. A position without an id (a code
    // with no short code) has no files: the store then works in memory only.
    std::memcpy(store.m_ucStartPosition, board->m_ucSquares, sizeof store.m_ucStartPosition);
    store.m_sStoreFilePath.clear();
    store.m_sInfoFilePath.clear();
    try {
      store.m_StartId = TChessboardId(board->m_ucSquares);
      store.m_sStoreFilePath = SolvedPositionsFilePath(store.m_StartId);
      store.m_sInfoFilePath = SolvedProblemInfoFilePath(store.m_StartId);
    } catch (const TPositionIdError&) {
      store.m_StartId.Clear();
    }
    store.Clear();
    // Step 3: a temporary store has no files
    if (store.m_bTemporary != 0) return;
    // The new position's files are not read yet: nothing may replace them.
    store.m_bStoreFileRead = 0;
    store.m_bInfoFileRead = 0;
  }
  // Step 4: read the files now, unless the caller reads them later
  if (readLater != nullptr) {
    *readLater = 1;
    return;
  }
  // The header is read even when the positions file is damaged.
  try {
    ReadSolvedPositionsFile(store);
  } catch (const TStoreFileError&) {
    ReadSolvedProblemInfoFile(store);
    throw;
  }
  ReadSolvedProblemInfoFile(store);
}

bool Insert(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board, bool result,
            const TMove* move, bool writeFile) {
  return InsertEntry(store, plies, board, result, move, writeFile, true);
}

bool InsertDefence(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board, bool result,
                   const TMove* move, bool writeFile) {
  return InsertEntry(store, plies, board, result, move, writeFile, false);
}

TStoreAnswer LookupMate(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board) {
  TSharedLockGuard guard(store.m_RegisterLock);
  return LookupLocked(store, plies, ItemOf(board), true, nullptr);
}

TStoreAnswer Lookup(TChessboardRegister<bool>& store, std::uint16_t plies, const TChessboard* board, TMove* move) {
  TSharedLockGuard guard(store.m_RegisterLock);
  return LookupLocked(store, plies, ItemOf(board), false, move);
}

bool HasSolutionFor(TChessboardRegister<bool>& store, std::uint16_t plies) {
  TSharedLockGuard guard(store.m_RegisterLock);
  const TSolvedProblemInfo& info = store.m_SolvedInfo;
  return info.m_bAllSolutionsRecorded != 0 && info.m_shPlies == static_cast<std::int32_t>(plies);
}

bool GetSolvedState(TChessboardRegister<bool>& store, std::uint16_t plies) {
  TSharedLockGuard guard(store.m_RegisterLock);
  const TSolvedProblemInfo& info = store.m_SolvedInfo;
  if (info.m_bFirstSolutionRecorded == 0) return false;
  const std::int32_t recorded = info.m_shPlies;
  return info.m_uiHasKeyMove != 0 ? plies >= recorded : plies <= recorded;
}

TSolvedProblemSummary GetSolvedProblemInfo(TChessboardRegister<bool>& store) {
  TSharedLockGuard guard(store.m_RegisterLock);
  TSolvedProblemSummary summary;
  summary.m_Info = store.m_SolvedInfo;
  summary.m_vKeyMoves.assign(store.m_lstAllSolutionKeyMoves.begin(), store.m_lstAllSolutionKeyMoves.end());
  return summary;
}

void KeepStoreInMemory(TChessboardRegister<bool>& store) {
  TExclusiveLockGuard guard(store.m_RegisterLock);
  store.m_bTemporary = 1;
}

std::size_t CountStoredEntries(TChessboardRegister<bool>& store) {
  TSharedLockGuard guard(store.m_RegisterLock);
  std::size_t count = 0;
  for (const auto& [plies, positions] : store) count += positions.size();
  return count;
}
