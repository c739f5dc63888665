#include "precalc/max_mate_indexes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "precalc/check_record.h"
#include "precalc/positional_io.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_files.h"
#include "precalc/register_values.h"

namespace {

constexpr std::uint64_t kScanPiece = 262144;
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// Moves of a stored value, -1 for no data; two-byte values compare as
// signed 16-bit numbers.
int MovesOfStored(std::uint32_t v, std::uint32_t valueBytes) {
  if (valueBytes == 1) return v == GLOBAL_REGISTER_NO_DATA ? -1 : static_cast<int>(v);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

bool HasRepeatedLetter(const std::string& letters) {
  for (std::size_t i = 1; i < letters.size(); ++i)
    if (letters.find(letters[i]) < i) return true;
  return false;
}

// Keeps the indexes of the maximum, a board only once when its equal men
// could be numbered in several orders.
class TMaxCollector {
 public:
  TMaxCollector(const TGlobalRegister& reg, std::set<std::uint64_t>& indexes, std::uint64_t maxCount)
      : m_Register(reg),
        m_Indexes(indexes),
        m_nMaxCount(maxCount),
        m_bDedupe(HasRepeatedLetter(reg.m_sLetters) && !reg.m_bCombinations) {}

  // Offers an index holding the maximum; false once the set is full.
  bool Add(std::uint64_t index) {
    if (m_Indexes.size() >= m_nMaxCount) return false;
    if (m_bDedupe) {
      std::array<std::uint8_t, 64> squares{};
      int wk = 0, bk = 0;
      m_Register.SquaresOfIndex(index, squares.data(), wk, bk);
      if (!m_Boards.insert(squares).second) return true;
    }
    m_Indexes.insert(index);
    return m_Indexes.size() < m_nMaxCount;
  }

 private:
  const TGlobalRegister& m_Register;
  std::set<std::uint64_t>& m_Indexes;
  std::uint64_t m_nMaxCount;
  bool m_bDedupe;
  std::set<std::array<std::uint8_t, 64>> m_Boards;
};

// Scans values given piece by piece: the maximum and its lowest indexes.
class TScan {
 public:
  explicit TScan(std::uint64_t keep) : m_nKeep(keep) {}
  void Visit(std::uint64_t index, int moves) {
    if (moves < 0 || index == 0) return;
    if (moves > m_nMax) {
      m_nMax = moves;
      m_aCandidates.clear();
    }
    if (moves == m_nMax && m_nMax > 0 && m_aCandidates.size() < m_nKeep) m_aCandidates.push_back(index);
  }
  int Max() const { return m_nMax; }
  const std::vector<std::uint64_t>& Candidates() const { return m_aCandidates; }

 private:
  std::uint64_t m_nKeep;
  int m_nMax = 0;
  std::vector<std::uint64_t> m_aCandidates;
};

// Values of an open file, index 1 on; false on a short read (the scan then
// ends with what was read).
void ScanFile(std::FILE* file, std::uint64_t count, std::uint32_t valueBytes, TScan& scan) {
  std::vector<std::uint8_t> piece(kScanPiece);
  const std::uint64_t bytes = count * valueBytes;
  for (std::uint64_t at = 0; at < bytes;) {
    const std::uint64_t n = std::min(kScanPiece, bytes - at);
    if (!ReadFileAt(fileno(file), piece.data(), n, at)) return;
    for (std::uint64_t i = 0; i + valueBytes <= n; i += valueBytes) {
      const std::uint32_t v = piece[i] | (valueBytes == 2 ? static_cast<std::uint32_t>(piece[i + 1]) << 8 : 0);
      scan.Visit((at + i) / valueBytes, MovesOfStored(v, valueBytes));
    }
    at += n;
  }
}

// The record of a cache's bytes: the maximum and the indexes listed.
TCheckRecord RecordOfCache(const TGlobalRegister& reg, const std::string& bytes) {
  return {reg.m_sLetters, TDataForm::MaxMateIndexes, bytes.size() / 8 - 1, ChecksumOfBytes(bytes.data(), bytes.size())};
}

std::uint16_t Finish(const TScan& scan, TMaxCollector& collector) {
  for (const std::uint64_t index : scan.Candidates())
    if (!collector.Add(index)) break;
  return static_cast<std::uint16_t>(scan.Max());
}

}  // namespace

std::string MaxMateIndexesCachePath(const std::string& cacheFolder, const TGlobalRegister& reg) {
  return cacheFolder + "/" + PosTypeToFileStem(reg.m_sLetters) + ".idx";
}

bool WriteMaxMateIndexesCache(const std::string& path, const TGlobalRegister& reg, std::uint16_t maximum,
                              const std::set<std::uint64_t>& indexes) {
  std::string bytes;
  const auto put = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(v >> (8 * i));
  };
  put(maximum);
  for (const std::uint64_t index : indexes) put(index);
  return RemoveCheckRecord(path) && WriteFileReplacing(path, bytes) &&
         WriteCheckRecord(path, RecordOfCache(reg, bytes));
}

int ReadMaxMateIndexesCache(const std::string& path, const TGlobalRegister& reg, std::set<std::uint64_t>& indexes) {
  std::string bytes, why;
  if (const std::string odd = NotRegularFileReason(path); !odd.empty()) {
    ReportDataFileLine(RefusedDataFileLine(path, odd), true);
    return -1;
  }
  if (!ReadRegularFile(path, bytes, ~std::uint64_t{0}, why)) return -1;
  if (bytes.size() < 8 || bytes.size() % 8 != 0) return -1;
  // A record must describe the file; a cache written before records
  // existed passes the checks below once and then gets its record.
  TCheckRecord record;
  const TRecordState state = ReadCheckRecord(path, record, why);
  if (state == TRecordState::Read) why = CheckRecordMismatch(record, RecordOfCache(reg, bytes));
  if (!why.empty()) {
    ReportDataFileLine(RefusedDataFileLine(path, why), true);
    return -1;
  }
  const auto get = [&](std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  const std::uint64_t maximum = get(0);
  if (maximum > 0x7FFF) return -1;
  // Every listed index must lie in the class and hold the maximum now.
  std::set<std::uint64_t> read;
  const std::uint16_t plies = maximum == 0 ? 0 : static_cast<std::uint16_t>(2 * maximum - 1);
  for (std::size_t at = 8; at < bytes.size(); at += 8) {
    const std::uint64_t index = get(at);
    if (index == 0 || index >= reg.GetEntryCount() || reg.GetMateAtIndex(index) != plies) return -1;
    read.insert(index);
  }
  if (state == TRecordState::Missing) WriteCheckRecord(path, RecordOfCache(reg, bytes));
  indexes.insert(read.begin(), read.end());
  return static_cast<int>(maximum);
}

std::uint16_t FindMaxMateIndexes(const TGlobalRegister& reg, std::set<std::uint64_t>& indexes, std::uint64_t maxCount,
                                 const std::string& cacheFolder) {
  const bool useCache = !cacheFolder.empty();
  const std::string cachePath = useCache ? MaxMateIndexesCachePath(cacheFolder, reg) : std::string();
  if (useCache) {
    const int cached = ReadMaxMateIndexesCache(cachePath, reg, indexes);
    if (cached >= 0) return static_cast<std::uint16_t>(cached);
    maxCount = kUnlimited;
  }
  TMaxCollector collector(reg, indexes, maxCount);
  const std::uint64_t count = reg.GetEntryCount();
  // Without dedupe the lowest maxCount candidates are enough; with it,
  // boards listed twice need a margin.
  const std::uint64_t keep = maxCount == 0 ? 0 : (maxCount > kUnlimited / 8 ? kUnlimited : 8 * maxCount);
  std::uint16_t maximum = 0;
  bool writeCache = false;
  if (reg.IsFileBacked() || (reg.m_bBitArray && reg.m_pDetailsFile != nullptr)) {
    TScan scan(keep);
    ScanFile(reg.IsFileBacked() ? reg.m_pDiskFile : reg.m_pDetailsFile, count, reg.m_nValueBytes, scan);
    maximum = Finish(scan, collector);
    writeCache = true;
  } else if (reg.m_bBitArray) {
    return 0;
  } else if (reg.m_nStorage == 2 && reg.m_pPacked != nullptr) {
    std::set<std::uint64_t> found;
    const std::uint32_t limit =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(keep, std::numeric_limits<std::uint32_t>::max()));
    const std::uint32_t v = reg.m_pPacked->FindMaxValueIndexes(found, limit);
    const int moves = MovesOfStored(v, reg.m_pPacked->GetElementSize());
    maximum = static_cast<std::uint16_t>(std::max(0, moves));
    if (maximum > 0)
      for (const std::uint64_t index : found)
        if (!collector.Add(index)) break;
    writeCache = true;
  } else {
    TScan scan(keep);
    const std::uint32_t e = reg.m_nValueBytes;
    for (std::uint64_t i = 1; i < count && (i + 1) * e <= reg.m_aData.size(); ++i) {
      const std::uint32_t v =
          reg.m_aData[i * e] | (e == 2 ? static_cast<std::uint32_t>(reg.m_aData[i * e + 1]) << 8 : 0);
      scan.Visit(i, MovesOfStored(v, e));
    }
    maximum = Finish(scan, collector);
  }
  if (useCache && writeCache && !indexes.empty()) WriteMaxMateIndexesCache(cachePath, reg, maximum, indexes);
  return maximum;
}

namespace {

// Letters in the class order (QRBNPqrbnp).
std::string InClassOrder(std::string letters) {
  std::stable_sort(letters.begin(), letters.end(),
                   [](char a, char b) { return POS_TYPE_LETTERS.find(a) < POS_TYPE_LETTERS.find(b); });
  return letters;
}

// The code of a class's letters, which may begin with a Black man.
std::uint64_t CodeOfLetters(const std::string& letters) {
  std::uint64_t code = 0;
  for (const char c : letters) code = code * 16 + POS_TYPE_LETTERS.find(c) + 1;
  return code * 2;
}

bool IsRegistered(std::uint64_t posType) {
  TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
  std::lock_guard<std::mutex> lock(registry.m_csMap);
  const auto it = registry.m_mapRegisters.find(posType);
  return it != registry.m_mapRegisters.end() && it->second != nullptr;
}

// The longest mate of one class, its register loaded for the probe only
// when it was not loaded before.
std::uint16_t MaxMateOfClass(const std::string& letters) {
  if (letters.empty()) return 0;
  const std::uint64_t code = CodeOfLetters(InClassOrder(letters));
  const bool wasLoaded = IsRegistered(code);
  std::uint16_t v = 0;
  {
    const TGlobalRegisterPin reg(GetGlobalRegisterForType(code));
    if (!reg) return 0;
    std::set<std::uint64_t> none;
    v = FindMaxMateIndexes(*reg.get(), none, 0);
  }
  if (!wasLoaded) ForgetGlobalRegister(code);
  return v;
}

}  // namespace

std::uint16_t GetMaxMateOfSuccessorTypes(const std::string& letters) {
  std::uint16_t best = 0;
  const auto probe = [&](const std::string& l) { best = std::max(best, MaxMateOfClass(l)); };
  // Step 1: promotions of the first White, then the first Black pawn.
  for (const auto& [pawn, pieces] : {std::pair{'P', std::string("BRQN")}, std::pair{'p', std::string("brqn")}}) {
    const std::size_t at = letters.find(pawn);
    if (at == std::string::npos) continue;
    for (const char piece : pieces) {
      std::string promoted = letters;
      promoted[at] = piece;
      probe(promoted);
    }
  }
  // Step 2: every capture of one man.
  if (letters.size() >= 2)
    for (std::size_t i = 0; i < letters.size(); ++i) probe(letters.substr(0, i) + letters.substr(i + 1));
  return best;
}
