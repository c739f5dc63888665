#include "tablebase/tablebase_cache_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/position_id.h"
#include "platform/atomic_file.h"
#include "problem/fen.h"
#include "tablebase/tablebase_answer_check.h"

namespace {

constexpr std::size_t RECORD_HEAD_BYTES = 8;  // L, N, and the six bytes after the key
constexpr std::size_t MOVE_BYTES = 8;
constexpr mode_t FILE_MODE = 0666;  // less the umask, as fopen would make it

void PutInt16(std::string& out, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<char>(bits & 0xFF));
  out.push_back(static_cast<char>(bits >> 8));
}

std::int16_t GetInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

// A FEN as the program writes it: printable characters without blanks and
// a placement the board reader accepts.
bool IsFenKey(const std::string& key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (c < 0x21 || c > 0x7E) return false;
  std::string text = key;
  std::replace(text.begin(), text.end(), '_', ' ');
  TChessboard scratch;
  bool castlingRestricted = false;
  bool enPassant = false;
  return ParseFen(&scratch, text, castlingRestricted, enPassant);
}

TTablebaseMove DecodeMove(const std::uint8_t* p) {
  TTablebaseMove move;
  move.m_ucFrom = p[0];
  move.m_ucTo = p[1];
  move.m_ucPromotion = p[2];
  move.m_ucReserved = p[3];
  move.m_cCategory = static_cast<std::int8_t>(p[4]);
  move.m_shDtm = GetInt16(p + 5);
  move.m_ucDtz = p[7];
  return move;
}

std::string CurrentDirectoryText(const TTablebaseSettings& settings) {
  if (!settings.m_sWorkingDirectory.empty()) return settings.m_sWorkingDirectory;
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

// All the bytes or none: an append cut short (a full disk, the file-size
// limit) is cut back off, so that the next record starts on a record
// boundary instead of completing this one with its own head.
bool AppendWholeRecord(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, FILE_MODE);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return false;
  }
  const off_t before = status.st_size;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  bool whole = written == bytes.size();
  if (!whole) {
    const bool cut = ::ftruncate(fd, before) == 0;
    static_cast<void>(cut);  // nothing better to do: the reader skips what stays
  }
  if (::close(fd) != 0 && whole) {
    whole = false;
    const bool cut = ::truncate(path.c_str(), before) == 0;
    static_cast<void>(cut);
  }
  return whole;
}

enum class TRecordFit : std::uint8_t {
  Valid,    // a whole record that passes every check
  PastEnd,  // its length runs past the end of the data
  Invalid,  // fails a check
};

struct TRecordAt {
  TRecordFit m_Fit = TRecordFit::Invalid;
  std::size_t m_nLength = 0;
  TTablebaseFileRecord m_Record;
};

// The record that would start at an offset, decoded and checked. The format
// has no marks between records, so after damage the reader tries offset
// after offset; the last record read is kept, because the scan reads each
// record once ahead (to see where it ends) before it takes it.
class TRecordReader {
 public:
  TRecordReader(const std::uint8_t* data, std::size_t size) : m_pData(data), m_nSize(size) {}

  const TRecordAt& Read(std::size_t at) {
    if (at != m_nReadAt) {
      m_nReadAt = at;
      m_Read = Decode(at);
    }
    return m_Read;
  }
  bool IsRecordAt(std::size_t at) { return Read(at).m_Fit == TRecordFit::Valid; }

  // The first offset in [from, to) where a valid record starts, and, with
  // landing, ends at the end of the data or where another valid record
  // starts; `to` when there is none.
  std::size_t FindRecord(std::size_t from, std::size_t to, bool landing) {
    for (std::size_t at = from; at < to; ++at) {
      if (!IsRecordAt(at)) continue;
      const std::size_t end = at + m_Read.m_nLength;
      if (!landing || end == m_nSize || IsRecordAt(end)) return at;
    }
    return to;
  }

 private:
  TRecordAt Decode(std::size_t at) {
    TRecordAt found;
    const std::size_t left = m_nSize - at;
    const std::uint8_t* p = m_pData + at;
    // The record's length is known from its first two bytes.
    if (left < 2) {
      found.m_Fit = TRecordFit::PastEnd;
      return found;
    }
    const std::size_t L = p[0];
    const std::size_t N = p[1];
    found.m_nLength = RECORD_HEAD_BYTES + L + MOVE_BYTES * N;
    if (found.m_nLength > left) {
      found.m_Fit = TRecordFit::PastEnd;
      return found;
    }
    TTablebaseFileRecord& record = found.m_Record;
    const std::uint8_t* fields = p + 2 + L;
    TTablebaseResult& result = record.m_Result;
    result.m_cCategory = static_cast<std::int8_t>(fields[0]);
    result.m_shDtm = GetInt16(fields + 1);
    result.m_ucDtz = fields[3];
    result.m_shCount = GetInt16(fields + 4);
    if (result.m_shCount != static_cast<std::int16_t>(N)) return found;
    record.m_sKey.assign(reinterpret_cast<const char*>(p + 2), L);
    if (!IsFenKey(record.m_sKey)) return found;
    result.m_vMoves.reserve(N);
    for (std::size_t i = 0; i < N; ++i) result.m_vMoves.push_back(DecodeMove(fields + 6 + MOVE_BYTES * i));
    if (!IsUsableTablebaseFileRecord(result) || !m_Check.Fits(record.m_sKey, result)) return found;
    found.m_Fit = TRecordFit::Valid;
    return found;
  }

  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  TTablebaseAnswerCheck m_Check;
  std::size_t m_nReadAt = SIZE_MAX;
  TRecordAt m_Read;
};

}  // namespace

std::string EncodeTablebaseCacheRecord(std::string_view key, const TTablebaseResult& result) {
  if (key.empty() || key.size() > 255 || result.m_shCount < 0 || result.m_shCount > 255 ||
      result.m_vMoves.size() != static_cast<std::size_t>(result.m_shCount))
    return {};
  std::string out;
  out.reserve(RECORD_HEAD_BYTES + key.size() + MOVE_BYTES * result.m_vMoves.size());
  out.push_back(static_cast<char>(key.size()));
  out.push_back(static_cast<char>(result.m_shCount));
  out.append(key);
  out.push_back(static_cast<char>(result.m_cCategory));
  PutInt16(out, result.m_shDtm);
  out.push_back(static_cast<char>(result.m_ucDtz));
  PutInt16(out, result.m_shCount);
  for (const TTablebaseMove& move : result.m_vMoves) {
    out.push_back(static_cast<char>(move.m_ucFrom));
    out.push_back(static_cast<char>(move.m_ucTo));
    out.push_back(static_cast<char>(move.m_ucPromotion));
    out.push_back('\0');
    out.push_back(static_cast<char>(move.m_cCategory));
    PutInt16(out, move.m_shDtm);
    out.push_back(static_cast<char>(move.m_ucDtz));
  }
  return out;
}

TTablebaseFileScan ReadTablebaseCacheRecords(const std::uint8_t* data, std::size_t size) {
  TTablebaseFileScan scan;
  TRecordReader reader(data, size);
  bool skipped = false;
  bool tail = false;
  std::size_t at = 0;
  while (at < size) {
    const TRecordAt& here = reader.Read(at);
    if (here.m_Fit == TRecordFit::Valid) {
      const std::size_t next = at + here.m_nLength;
      TTablebaseFileRecord record = here.m_Record;
      // A record that ends where no record starts may have been completed
      // with the head of the next one (an append cut short, then another
      // append): a record starting inside it that ends on a boundary wins.
      if (next < size && !reader.IsRecordAt(next)) {
        const std::size_t inside = reader.FindRecord(at + 1, next, true);
        if (inside < next) {
          skipped = true;
          at = inside;
          continue;
        }
      }
      scan.m_vRecords.push_back(std::move(record));
      at = next;
      scan.m_nWholeBytes = at;
      continue;
    }
    const bool pastEnd = here.m_Fit == TRecordFit::PastEnd;
    const std::size_t resume = reader.FindRecord(at + 1, size, false);
    if (resume == size) {
      // Nothing valid follows. A record running past the end is the
      // half-written tail of an append that a crash cut short.
      if (pastEnd) {
        tail = true;
      } else {
        skipped = true;
      }
      break;
    }
    skipped = true;
    at = resume;
  }
  scan.m_End = skipped ? TTablebaseFileEnd::Damaged
               : tail  ? TTablebaseFileEnd::TruncatedTail
                       : TTablebaseFileEnd::Complete;
  return scan;
}

std::string TablebaseCacheFilePath(const TChessboard* startBoard, const std::string& workingDirectory) {
  if (!startBoard) return {};
  std::string name;
  try {
    name = TablebaseCacheFileName(TChessboardId(startBoard->m_ucSquares));
  } catch (const std::exception&) {
    return {};
  }
  if (workingDirectory.empty()) return name;
  // The name is relative ("./SavedTmpSyzygyData/..."): put the folder in
  // place of its leading ".".
  return workingDirectory + name.substr(1);
}

bool AppendTablebaseCacheRecord(TTablebaseCacheFiles& files, const std::string& path, const std::string& key,
                                const TTablebaseResult& result, const TTablebaseSettings& settings,
                                TTablebaseMessages& messages) {
  // Step 1: nothing is written to read-only files or without a path
  if (settings.m_bReadOnlyFiles || path.empty()) return false;
  // Step 3: the record's bytes; an answer that cannot be encoded is not kept
  const std::string bytes = EncodeTablebaseCacheRecord(key, result);
  if (bytes.empty()) return false;
  // Step 4: append the whole record under the file lock, the folder made first
  std::lock_guard<std::mutex> guard(files.m_FileLock);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (AppendWholeRecord(path, bytes)) return true;
  // Step 5: a failed append is told once, not again while the same file keeps failing
  if (path != files.m_sLastFailedAppend) {
    messages.push_back({TTablebaseMessageKind::WriteError,
                        "Error writing do file " + path + "\n\nCurrent directory = " + CurrentDirectoryText(settings)});
    files.m_sLastFailedAppend = path;
  }
  return false;
}

bool LoadTablebaseCacheFile(TTablebaseCacheFiles& files, TTablebaseCache& cache, const std::string& path,
                            const TTablebaseSettings& settings, TTablebaseMessages& messages) {
  if (path.empty()) return false;
  std::lock_guard<std::mutex> fileGuard(files.m_FileLock);
  // Step 1: open the file; a missing one loads nothing
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Step 2: read it whole
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Step 3: the records that pass, and for a damaged file their bytes alone.
  TTablebaseFileScan scan = ReadTablebaseCacheRecords(bytes.data(), bytes.size());
  std::string repaired;
  if (scan.m_End == TTablebaseFileEnd::Damaged)
    for (const TTablebaseFileRecord& record : scan.m_vRecords)
      repaired += EncodeTablebaseCacheRecord(record.m_sKey, record.m_Result);
  // Step 4: enter the records in the cache; a later entry for a key replaces the earlier one, told if asked
  {
    std::lock_guard<std::mutex> cacheGuard(cache.Lock());
    TTablebaseCacheMap& map = cache.MapLocked();
    for (TTablebaseFileRecord& record : scan.m_vRecords) {
      auto entry = std::make_shared<const TTablebaseResult>(std::move(record.m_Result));
      const auto [at, inserted] = map.try_emplace(record.m_sKey, entry);
      if (inserted) continue;
      if (settings.m_bWarnOnDuplicates)
        messages.push_back(
            {TTablebaseMessageKind::DuplicateEntry,
             "Duplicate entry " + record.m_sKey + "\nwhile reading file " + path +
                 (SameTablebaseContent(*at->second, *entry) ? "\n\nBoth entries are the same" : "\n\nEntries differ")});
      at->second = std::move(entry);
    }
  }
  switch (scan.m_End) {
    case TTablebaseFileEnd::Complete:
      return true;
    case TTablebaseFileEnd::TruncatedTail:
      // Left by an append that a crash cut short: cut it off, so that the
      // next append does not land behind it.
      if (!settings.m_bReadOnlyFiles) {
        std::error_code ignored;
        std::filesystem::resize_file(path, scan.m_nWholeBytes, ignored);
      }
      return true;
    case TTablebaseFileEnd::Damaged:
      break;
  }
  // Step 5: the damage is told once, and the file is made whole again from
  // the records that passed, through a complete new file under its name.
  if (files.m_DamageReported.insert(path).second)
    messages.push_back({TTablebaseMessageKind::ReadError, "Error reading file " + path});
  if (!settings.m_bReadOnlyFiles && WriteFileReplacing(path, repaired)) files.m_DamageReported.erase(path);
  return false;
}
