#include "tablebase/tablebase_cache_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/position_id.h"
#include "problem/fen.h"

namespace {

constexpr std::size_t RECORD_HEAD_BYTES = 8;  // L, N, and the six bytes after the key
constexpr std::size_t MOVE_BYTES = 8;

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

bool WriteWholeRecord(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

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
  std::size_t at = 0;
  while (at < size) {
    const std::size_t left = size - at;
    const std::uint8_t* p = data + at;
    // The record's length is known from its first two bytes.
    if (left < 2) {
      scan.m_End = TTablebaseFileEnd::TruncatedTail;
      break;
    }
    const std::size_t L = p[0];
    const std::size_t N = p[1];
    const std::size_t length = RECORD_HEAD_BYTES + L + MOVE_BYTES * N;
    if (length > left) {
      scan.m_End = TTablebaseFileEnd::TruncatedTail;
      break;
    }
    TTablebaseFileRecord record;
    record.m_sKey.assign(reinterpret_cast<const char*>(p + 2), L);
    const std::uint8_t* fields = p + 2 + L;
    TTablebaseResult& result = record.m_Result;
    result.m_cCategory = static_cast<std::int8_t>(fields[0]);
    result.m_shDtm = GetInt16(fields + 1);
    result.m_ucDtz = fields[3];
    result.m_shCount = GetInt16(fields + 4);
    if (result.m_shCount != static_cast<std::int16_t>(N) || !IsFenKey(record.m_sKey)) {
      scan.m_End = TTablebaseFileEnd::Damaged;
      break;
    }
    result.m_vMoves.reserve(N);
    for (std::size_t i = 0; i < N; ++i) result.m_vMoves.push_back(DecodeMove(fields + 6 + MOVE_BYTES * i));
    if (!IsUsableTablebaseFileRecord(result)) {
      scan.m_End = TTablebaseFileEnd::Damaged;
      break;
    }
    scan.m_vRecords.push_back(std::move(record));
    at += length;
    scan.m_nWholeBytes = at;
  }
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
  // Step 1.
  if (settings.m_bReadOnlyFiles || path.empty()) return false;
  // Step 3.
  const std::string bytes = EncodeTablebaseCacheRecord(key, result);
  if (bytes.empty()) return false;
  // Step 4.
  std::lock_guard<std::mutex> guard(files.m_FileLock);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (WriteWholeRecord(path, bytes)) return true;
  // Step 5.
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
  // Step 1.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Step 2.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Step 4.
  TTablebaseFileScan scan = ReadTablebaseCacheRecords(bytes.data(), bytes.size());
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
  messages.push_back({TTablebaseMessageKind::ReadError, "Error reading file " + path});
  return false;
}
