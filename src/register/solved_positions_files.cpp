/*
 * Moves the solved positions and the problem header between a store and its two files. Readers
 * load a file of bounded size into memory, check it and only then mark it as read; writers refuse
 * a store whose mark is 0, which is what keeps a damaged file from being overwritten. Writers
 * build the bytes under the shared lock and save them after releasing it, so disk work does not
 * hold up the store. Records are raw copies of the structs, so a change to a struct's layout
 * changes the file format.
 */
#include "register/solved_positions_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "board/figure_codes.h"
#include "board/text_helpers.h"
#include "platform/file_utilities.h"
#include "register/solved_positions_store.h"

namespace {

constexpr const char* STORE_FOLDER = "./SolvedProblemsDB/";
constexpr std::size_t SQUARES_BYTES = 64;
constexpr std::size_t HEADER_BYTES = sizeof(TSolvedProblemInfo);
constexpr std::size_t MOVE_BYTES = sizeof(TMove);
constexpr std::uint8_t READ_PROMOTION_MASK = 0x3F;

// ReadRecord finds the info right behind the squares, 64 + 12 = 76 bytes; a struct of another size
// would shift the records that follow.
static_assert(SQUARES_BYTES + sizeof(TSubproblemRegisterInfo<bool>) == SOLVED_POSITION_RECORD_BYTES);

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

// The prune flag is 0 only while a file is read, whatever way the read ends.
class TPruneOffGuard {
 public:
  // The destructor sets the flag to 1 rather than to its earlier value, so these guards must not
  // be nested.
  explicit TPruneOffGuard(TChessboardRegister<bool>& store) : m_Store(store) { m_Store.m_bPrune = 0; }
  ~TPruneOffGuard() { m_Store.m_bPrune = 1; }
  // A copy would switch pruning back on as soon as the first of the two was destroyed.
  TPruneOffGuard(const TPruneOffGuard&) = delete;
  TPruneOffGuard& operator=(const TPruneOffGuard&) = delete;

 private:
  TChessboardRegister<bool>& m_Store;
};

std::string StorePath(const TChessboardId& id, const char* extension) {
  const std::string text = ToAlphanum6(id);
  return STORE_FOLDER + text + "." + CasePatternKey(text) + extension;
}

[[noreturn]] void ThrowDamaged(const std::string& path, const std::string& what) {
  throw TStoreFileError(what + "\nwhen loading file " + path);
}

// The whole file, refused above maxBytes; false when it does not exist. A
// file that exists but cannot be opened is an error like a damaged one.
bool ReadFileBounded(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  TFileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
    // Other errors, such as denied access, must not pass for a missing file, because the caller
    // would then mark it as read and a later write could replace it.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    ThrowDamaged(path, "Error opening file");
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) ThrowDamaged(path, "Error reading file");
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) ThrowDamaged(path, "Error reading file");
  // Tested before the buffer is resized, so an oversized file costs no memory.
  if (static_cast<unsigned long>(size) > maxBytes) ThrowDamaged(path, "File too large");
  bytes.resize(static_cast<std::size_t>(size));
  // An empty file skips the read and succeeds with no bytes: that is zero records for the
  // positions, but a truncated header for the problem info.
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    ThrowDamaged(path, "Error reading file");
  return true;
}

// Lists the accepted codes one by one, so a byte outside the list marks the record as damaged
// before the board reaches the store.
bool IsStoredFigureCode(TFigureCode code) {
  switch (code) {
    case EMPTY:
    case WHITE_KING:
    case WHITE_PAWN:
    case WHITE_BISHOP:
    case WHITE_ROOK:
    case WHITE_QUEEN:
    case WHITE_KNIGHT:
    case BLACK_KING:
    case BLACK_PAWN:
    case BLACK_BISHOP:
    case BLACK_ROOK:
    case BLACK_QUEEN:
    case BLACK_KNIGHT:
    case BLACK_CAPTURE_ONLY_PAWN:
      return true;
    default:
      return false;
  }
}

// Squares run from 0 to 63. A promotion kind of 0 is accepted along with queen, rook, bishop and
// knight.
bool IsStoredMove(const TMove& move) {
  if (move.m_ucFrom > 63 || move.m_ucTo > 63) return false;
  const std::uint8_t kind = move.PromotionKind();
  return kind == 0 || kind == KIND_QUEEN || kind == KIND_ROOK || kind == KIND_BISHOP || kind == KIND_KNIGHT;
}

// The positions of one record, checked; throws for a damaged one.
void ReadRecord(TChessboardRegister<bool>& store, const std::string& path, const std::uint8_t* bytes,
                std::size_t index) {
  TChessboard board;
  // Copied rather than cast, since a record at a multiple of 76 bytes need not be aligned for the
  // struct.
  std::memcpy(board.m_ucSquares, bytes, SQUARES_BYTES);
  TSubproblemRegisterInfo<bool> info;
  std::memcpy(&info, bytes + SQUARES_BYTES, sizeof info);
  // Records are counted from 1 in messages, so index 0 is reported as record 1.
  const std::string where = "Damaged record " + std::to_string(index + 1) + ": ";
  for (const TFigureCode code : board.m_ucSquares)
    if (!IsStoredFigureCode(code)) ThrowDamaged(path, where + "unknown figure code");
  if (info.m_usPlies == 0 || info.m_usPlies > 599) ThrowDamaged(path, where + "ply count out of range");
  if (info.m_usVersion != SOLVED_RECORD_VERSION) ThrowDamaged(path, where + "unknown version");
  if (info.m_ucResult > 1) ThrowDamaged(path, where + "unknown result");
  if (!IsStoredMove(info.m_Move)) ThrowDamaged(path, where + "move off the board");
  const TMove* move = &info.m_Move;
  // Two records that contradict each other make the file as unusable as a
  // torn one.
  try {
    // The parity of the plies picks the insert function: a record of 3 plies goes to Insert, one
    // of 4 to InsertDefence.
    if ((info.m_usPlies & 1) != 0)
      Insert(store, info.m_usPlies, &board, info.m_ucResult != 0, move, false);
    else
      InsertDefence(store, info.m_usPlies, &board, info.m_ucResult != 0, move, false);
  } catch (const TTextError& error) {
    // Turns the store's own error into a TStoreFileError that names the file and the record.
    ThrowDamaged(path, where + error.what());
  }
}

}  // namespace

std::string SolvedPositionsFilePath(const TChessboardId& id) { return StorePath(id, ".cspdb"); }

std::string SolvedProblemInfoFilePath(const TChessboardId& id) { return StorePath(id, ".cpdb"); }

bool ReadSolvedPositionsFile(TChessboardRegister<bool>& store) {
  if (store.m_bTemporary != 0 || store.m_sStoreFilePath.empty()) return false;
  const std::string path = store.m_sStoreFilePath;
  // Held until the end of the read, so other threads that take the lock never see a partly filled
  // store.
  TExclusiveLockGuard guard(store.m_RegisterLock);
  store.Clear();
  // Cleared before the file is touched, so whichever check throws below, WriteSolvedPositionsFile
  // refuses this store afterwards.
  store.m_bStoreFileRead = 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBounded(path, MAX_SOLVED_POSITION_RECORDS * SOLVED_POSITION_RECORD_BYTES, bytes)) {
    // A missing file counts as read, which lets the first write create it.
    store.m_bStoreFileRead = 1;
    return false;
  }
  // A file of 100 bytes leaves a remainder of 24 and is refused as a whole, although its first
  // record may be intact.
  if (bytes.size() % SOLVED_POSITION_RECORD_BYTES != 0) ThrowDamaged(path, "Truncated record");
  // Declared after the lock guard and therefore destroyed before it: the prune flag is back at 1
  // while the lock is still held.
  TPruneOffGuard pruneOff(store);
  try {
    for (std::size_t i = 0; i < bytes.size() / SOLVED_POSITION_RECORD_BYTES; ++i)
      ReadRecord(store, path, bytes.data() + i * SOLVED_POSITION_RECORD_BYTES, i);
  } catch (...) {
    // Half a file would answer some positions and not others.
    store.Clear();
    // The read mark is still 0 here, and unwinding restores the prune flag and releases the lock.
    throw;
  }
  store.m_bStoreFileRead = 1;
  return true;
}

bool WriteSolvedPositionsFile(TChessboardRegister<bool>& store) {
  if (store.m_bTemporary != 0 || store.m_sStoreFilePath.empty()) return false;
  std::string data;
  bool whole = true;
  {
    TSharedLockGuard guard(store.m_RegisterLock);
    if (store.m_bStoreFileRead == 0) return false;
    std::size_t records = 0;
    for (const auto& [plies, positions] : store) {
      for (const auto& [item, info] : positions) {
        // Tested before appending, so a store of exactly 13,797 records is written whole and only
        // one more makes the result false.
        if (records == MAX_SOLVED_POSITION_RECORDS) {
          whole = false;
          break;
        }
        data.append(reinterpret_cast<const char*>(item.m_ucSquares), SQUARES_BYTES);
        data.append(reinterpret_cast<const char*>(&info), sizeof info);
        ++records;
      }
      // The break above leaves only the inner loop; this one ends the walk over the plies.
      if (!whole) break;
    }
  }
  if (!SaveFileWithBackup(store.m_sStoreFilePath, data)) return false;
  return whole;
}

bool ReadSolvedProblemInfoFile(TChessboardRegister<bool>& store) {
  if (store.m_bTemporary != 0 || store.m_sInfoFilePath.empty()) return false;
  const std::string path = store.m_sInfoFilePath;
  std::vector<std::uint8_t> bytes;
  // Read before the lock: the header is only replaced once the file passed.
  const std::size_t maxBytes = HEADER_BYTES + MAX_STORED_KEY_MOVES * MOVE_BYTES;
  try {
    if (!ReadFileBounded(path, maxBytes, bytes)) {
      // The header and the key moves stay as they are; marking the file as read lets
      // WriteSolvedProblemInfoFile create it.
      TExclusiveLockGuard guard(store.m_RegisterLock);
      store.m_bInfoFileRead = 1;
      return false;
    }
    if (bytes.size() < HEADER_BYTES) ThrowDamaged(path, "Truncated header");
  } catch (...) {
    // The file is read without the lock, so it can be taken here to drop both records before the
    // error goes on.
    TExclusiveLockGuard guard(store.m_RegisterLock);
    store.m_bInfoFileRead = 0;
    store.m_SolvedInfo.m_bFirstSolutionRecorded = 0;
    store.m_SolvedInfo.m_bAllSolutionsRecorded = 0;
    store.m_lstAllSolutionKeyMoves.clear();
    throw;
  }

  TSolvedProblemInfo info;
  std::memcpy(&info, bytes.data(), HEADER_BYTES);
  info.m_KeyMove.m_ucPromotion &= READ_PROMOTION_MASK;
  std::list<TMove> moves;
  // Damage found from here on is noted as text instead of thrown, so that every case passes
  // through the one exit below, which resets the store under the lock.
  std::string damage;
  if (info.m_bFirstSolutionRecorded > 1 || info.m_bAllSolutionsRecorded > 1) {
    damage = "Unknown record flag";
  } else if (info.m_bFirstSolutionRecorded != 0 &&
             (info.m_uiFirstVersion != SOLVED_RECORD_VERSION || info.m_uiHasKeyMove > 1 ||
              (info.m_uiHasKeyMove != 0 && !IsStoredMove(info.m_KeyMove)))) {
    damage = "Damaged first-solution record";
  } else if (info.m_bAllSolutionsRecorded != 0 && info.m_uiAllVersion != SOLVED_RECORD_VERSION) {
    damage = "Damaged all-solutions record";
  } else {
    // Key moves follow only an all-solutions record; a count left from an
    // earlier record means nothing without it.
    const std::int32_t count = info.m_bAllSolutionsRecorded != 0 && info.m_iKeyMoveCount > 0 ? info.m_iKeyMoveCount : 0;
    if (count > MAX_STORED_KEY_MOVES) {
      damage = "Too many key moves";
    } else if (bytes.size() != HEADER_BYTES + static_cast<std::size_t>(count) * MOVE_BYTES) {
      damage = "Key-move count does not match the file size";
    } else {
      // Stops at the first bad move; the list is local, so nothing of it reaches the store.
      for (std::int32_t i = 0; i < count && damage.empty(); ++i) {
        TMove move;
        std::memcpy(&move, bytes.data() + HEADER_BYTES + static_cast<std::size_t>(i) * MOVE_BYTES, MOVE_BYTES);
        if (!IsStoredMove(move)) damage = "Key move off the board";
        moves.push_back(move);
      }
    }
  }

  TExclusiveLockGuard guard(store.m_RegisterLock);
  if (!damage.empty()) {
    store.m_bInfoFileRead = 0;
    store.m_SolvedInfo.m_bFirstSolutionRecorded = 0;
    store.m_SolvedInfo.m_bAllSolutionsRecorded = 0;
    store.m_lstAllSolutionKeyMoves.clear();
    ThrowDamaged(path, damage);
  }
  // Header, key moves and read mark change under one lock, so they always belong to the same file.
  store.m_SolvedInfo = info;
  store.m_lstAllSolutionKeyMoves = std::move(moves);
  store.m_bInfoFileRead = 1;
  return true;
}

bool WriteSolvedProblemInfoFile(TChessboardRegister<bool>& store) {
  if (store.m_bTemporary != 0 || store.m_sInfoFilePath.empty()) return false;
  std::string data;
  {
    TSharedLockGuard guard(store.m_RegisterLock);
    if (store.m_bInfoFileRead == 0) return false;
    // A copy, because the count is adjusted below and the shared lock does not allow changing the
    // store itself.
    TSolvedProblemInfo info = store.m_SolvedInfo;
    const std::size_t moves = store.m_lstAllSolutionKeyMoves.size();
    if (info.m_bAllSolutionsRecorded != 0) {
      // The reader refuses longer lists, so such a file could not be loaded again.
      if (moves > static_cast<std::size_t>(MAX_STORED_KEY_MOVES)) return false;
      // The count in the file always matches the moves that follow it.
      info.m_iKeyMoveCount = static_cast<std::int32_t>(moves);
    }
    data.append(reinterpret_cast<const char*>(&info), HEADER_BYTES);
    // Without the all-solutions record the list is left out even if it holds moves, since the
    // reader then expects none.
    if (info.m_bAllSolutionsRecorded != 0)
      for (const TMove& move : store.m_lstAllSolutionKeyMoves)
        data.append(reinterpret_cast<const char*>(&move), MOVE_BYTES);
  }
  return SaveFileWithBackup(store.m_sInfoFilePath, data);
}
