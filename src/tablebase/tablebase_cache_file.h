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
// A file grows by whole records: an append that cannot write all its bytes
// cuts the file back to its length before. A key may appear more than once
// (the later record wins).
//
// Reading keeps only records it can check: the count equals N, the key is a
// FEN, the fields pass the record check and the moves are legal moves of
// the key's position (tablebase_answer_check.h). A record running past the
// end of the file, with nothing valid after it, is the half-written tail of
// an append that a crash cut short: it is ignored (and cut off, unless the
// files are read-only). Anything else that fails is damage: as the format
// has no marks between records, the reader looks for the next offset where
// a valid record starts and goes on from there, so the records after the
// damage are kept; a record that would end where no record starts yields
// to a record starting inside it that ends on a boundary (an append cut
// short and completed by the next append's head). A damaged file is
// reported once, with a message naming it, and rewritten whole from the
// records that passed (a complete new file takes its name, see
// platform/atomic_file.h), unless the files are read-only.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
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
  TruncatedTail,  // whole, valid records, then one running past the end
  Damaged,        // some bytes belong to no valid record (besides such a tail)
};

struct TTablebaseFileScan {
  std::vector<TTablebaseFileRecord> m_vRecords;  // the valid records, in file order
  TTablebaseFileEnd m_End = TTablebaseFileEnd::Complete;
  std::size_t m_nWholeBytes = 0;  // where the last valid record ends
};

// Decodes and checks the records of a file's bytes, going on past damage
// (see above). Never reads outside [data, data + size).
TTablebaseFileScan ReadTablebaseCacheRecords(const std::uint8_t* data, std::size_t size);

// The cache file of a problem's start board below the working directory
// (empty: the current directory); empty when the board has no position id.
std::string TablebaseCacheFilePath(const TChessboard* startBoard, const std::string& workingDirectory);

// The file lock held around every append and every whole read, the name of
// the last file whose append failed (its error is shown once), and the
// damaged files already reported that could not be rewritten.
struct TTablebaseCacheFiles {
  std::mutex m_FileLock;
  std::string m_sLastFailedAppend;
  std::set<std::string> m_DamageReported;
};

// Appends the record of an accepted answer to the file; creates the folder
// when it is missing. Read-only files: false at once, no message. A file
// that cannot be written gives "Error writing do file <path>\n\nCurrent
// directory = <dir>" once per file name in a row. True when the whole record
// was written; otherwise the file keeps its length before the append.
bool AppendTablebaseCacheRecord(TTablebaseCacheFiles& files, const std::string& path, const std::string& key,
                                const TTablebaseResult& result, const TTablebaseSettings& settings,
                                TTablebaseMessages& messages);

// Reads the file into the cache, each record replacing an entry under the
// same key. With the duplicate switch on, a key already in the cache gives
// "Duplicate entry <key>\nwhile reading file <path>\n\nBoth entries are the
// same" (or "\n\nEntries differ"); reading goes on. A damaged file gives
// "Error reading file <path>" (once while it stays damaged), is rewritten
// from its valid records unless the files are read-only, and gives false;
// its valid records are read all the same. A missing file gives false and
// no message; an empty file true.
bool LoadTablebaseCacheFile(TTablebaseCacheFiles& files, TTablebaseCache& cache, const std::string& path,
                            const TTablebaseSettings& settings, TTablebaseMessages& messages);
