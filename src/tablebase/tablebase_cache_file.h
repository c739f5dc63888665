#pragma once
// The .lichess cache files: every accepted tablebase answer is appended to
// the file of the problem's start position, in SavedTmpSyzygyData below the
// working directory, so that a later run need not ask again. A file has no
// header; records follow one another, numbers little-endian:
//
//   offset  size   field
//   0       1      L: length of the key
//   1       1      N: number of moves
//   2       L      key: the FEN with blanks as '_', no terminator
//   2+L     1      category (signed)
//   3+L     2      dtm (signed)
//   5+L     1      dtz code
//   6+L     2      move count (signed), equal to N
//   8+L     8N     moves: from, to, promotion, reserved (0), category
//                  (signed), dtm (signed, 2 bytes), dtz code
//
// A file only grows; a key may appear more than once (the later record
// wins). Reading checks every record against the bytes there are: a record
// running past the end of the file is the half-written tail of an append
// that a crash cut short, and is ignored (and cut off, unless the files are
// read-only); a record whose count differs from N, whose key is not a FEN or
// whose fields fail the record check ends the reading of the file with a
// message naming it. Records before it are kept.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "board/chessboard.h"
#include "tablebase/tablebase_cache.h"
#include "tablebase/tablebase_messages.h"
#include "tablebase/tablebase_records.h"
#include "tablebase/tablebase_settings.h"

// The bytes of one record; empty when the key is empty or longer than 255
// bytes or the count is outside 0 to 255 (such records are never written).
std::string EncodeTablebaseCacheRecord(std::string_view key, const TTablebaseResult& result);

struct TTablebaseFileRecord {
  std::string m_sKey;
  TTablebaseResult m_Result;
};

enum class TTablebaseFileEnd {
  Complete,       // every byte belongs to a whole, valid record
  TruncatedTail,  // the last record runs past the end of the data
  Damaged,        // a record fails its checks
};

struct TTablebaseFileScan {
  std::vector<TTablebaseFileRecord> m_vRecords;  // the valid records before the end
  TTablebaseFileEnd m_End = TTablebaseFileEnd::Complete;
  std::size_t m_nWholeBytes = 0;  // bytes of the records read
};

// Decodes and checks the records of a file's bytes. Never reads outside
// [data, data + size).
TTablebaseFileScan ReadTablebaseCacheRecords(const std::uint8_t* data, std::size_t size);

// The cache file of a problem's start board below the working directory
// (empty: the current directory); empty when the board has no position id.
std::string TablebaseCacheFilePath(const TChessboard* startBoard, const std::string& workingDirectory);

// The file lock held around every append and every whole read, and the
// name of the last file whose append failed (its error is shown once).
struct TTablebaseCacheFiles {
  std::mutex m_FileLock;
  std::string m_sLastFailedAppend;
};

// Appends the record of an accepted answer to the file; creates the folder
// when it is missing. Read-only files: false at once, no message. A file
// that cannot be written gives "Error writing do file <path>\n\nCurrent
// directory = <dir>" once per file name in a row. True when the whole record
// was written.
bool AppendTablebaseCacheRecord(TTablebaseCacheFiles& files, const std::string& path, const std::string& key,
                                const TTablebaseResult& result, const TTablebaseSettings& settings,
                                TTablebaseMessages& messages);

// Reads the file into the cache, each record replacing an entry under the
// same key. With the duplicate switch on, a key already in the cache gives
// "Duplicate entry <key>\nwhile reading file <path>\n\nBoth entries are the
// same" (or "\n\nEntries differ"); reading goes on. A damaged record gives
// "Error reading file <path>" and false. A missing file gives false and no
// message; an empty file true.
bool LoadTablebaseCacheFile(TTablebaseCacheFiles& files, TTablebaseCache& cache, const std::string& path,
                            const TTablebaseSettings& settings, TTablebaseMessages& messages);
