/*
 * Stores the outcome of a solve in the header of a solved-positions store and saves that header to
 * its file. Both record functions take the time stamp first, fill their part of the header under
 * the exclusive lock, and release the lock before WriteSolvedProblemInfoFile, which locks the
 * store again itself. Their result is that of the file write, so a false still leaves the new
 * record in memory.
 */
#include "register/solve_result_records.h"

#include <algorithm>
#include <ctime>

#include "platform/rw_spin_lock.h"
#include "register/solved_positions_files.h"

namespace {

bool ContainsEqualMove(const std::vector<TMove>& moves, const TMove& move) {
  return std::any_of(moves.begin(), moves.end(), [&](const TMove& m) { return MovesEqual(m, move); });
}

}  // namespace

TRecordStamp RecordStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets below. A time of 14:07:09
  // becomes 140709, and 00:05:03 becomes 503.
  localtime_r(&now, &local);
  return {static_cast<std::uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday),
          static_cast<std::uint32_t>(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec)};
}

bool RecordFirstSolution(TChessboardRegister<bool>& store, const TMove* keyMove, std::uint16_t plies,
                         std::uint32_t milliseconds) {
  const TRecordStamp stamp = RecordStampNow();
  {
    TExclusiveLockGuard guard(store.m_RegisterLock);
    TSolvedProblemInfo& info = store.m_SolvedInfo;
    // Step 1: the key already recorded needs no new record.
    if (keyMove != nullptr && MovesEqual(*keyMove, info.m_KeyMove)) return true;
    // Step 2: the record; without a key its move bytes stay as they were.
    info.m_shPlies = static_cast<std::int16_t>(plies);
    info.m_bFirstSolutionRecorded = 1;
    info.m_uiFirstDate = stamp.m_uiDate;
    info.m_uiFirstTime = stamp.m_uiTime;
    info.m_uiFirstElapsedMs = milliseconds;
    // ReadSolvedProblemInfoFile refuses a present record whose version differs from this one.
    info.m_uiFirstVersion = SOLVED_RECORD_VERSION;
    // Tells the reader whether the move bytes count; at 0 they may be left from an earlier key and
    // are not checked.
    info.m_uiHasKeyMove = keyMove != nullptr ? 1 : 0;
    if (keyMove != nullptr) {
      info.m_KeyMove.m_ucFrom = keyMove->m_ucFrom;
      info.m_KeyMove.m_ucTo = keyMove->m_ucTo;
      info.m_KeyMove.m_ucPromotion = keyMove->PromotionKind();
      // The header goes to the file as raw bytes, so the caller's extra byte is not carried along.
      info.m_KeyMove.m_ucExtra = 0;
    }
  }
  // Step 3: the file.
  return WriteSolvedProblemInfoFile(store);
}

bool RecordSolutions(TChessboardRegister<bool>& store, const std::vector<TMove>& moves, std::uint16_t plies,
                     std::uint32_t milliseconds) {
  const TRecordStamp stamp = RecordStampNow();
  {
    TExclusiveLockGuard guard(store.m_RegisterLock);
    TSolvedProblemInfo& info = store.m_SolvedInfo;
    // Both kinds of record share this field, so it holds the plies of the one stored last.
    info.m_shPlies = static_cast<std::int16_t>(plies);
    info.m_bAllSolutionsRecorded = 1;
    info.m_uiAllDate = stamp.m_uiDate;
    info.m_uiAllTime = stamp.m_uiTime;
    info.m_uiAllElapsedMs = milliseconds;
    info.m_uiAllVersion = SOLVED_RECORD_VERSION;
    info.m_iKeyMoveCount = static_cast<std::int32_t>(moves.size());
    store.m_lstAllSolutionKeyMoves.assign(moves.begin(), moves.end());
  }
  // With more than MAX_STORED_KEY_MOVES moves nothing is written and this returns false, though
  // the store keeps the full list.
  return WriteSolvedProblemInfoFile(store);
}

bool SameMoveSet(const std::vector<TMove>& found, const std::vector<TMove>& expected) {
  const auto within = [](const std::vector<TMove>& a, const std::vector<TMove>& b) {
    return std::all_of(a.begin(), a.end(), [&](const TMove& m) { return ContainsEqualMove(b, m); });
  };
  // Both directions are needed: found {A} lies within expected {A, B}, and only the second test
  // notices the missing B.
  return within(found, expected) && within(expected, found);
}
