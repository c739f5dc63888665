// libFuzzer target: any bytes as a .lichess cache file. The reader never
// reads outside the bytes; every record it keeps passes the record check
// and the answer check and survives a write and a second reading unchanged;
// loading the bytes as a file stores at most the records the scan kept and
// leaves a file that reads whole, with those records.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fstream>
#include <iterator>
#include <vector>

#include "tablebase/tablebase_answer_check.h"
#include "tablebase/tablebase_cache.h"
#include "tablebase/tablebase_cache_file.h"

namespace {

std::string FuzzFilePath() {
  static const std::string path = "/tmp/tessarine_lichess_fuzz_" + std::to_string(getpid()) + ".lichess";
  return path;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckSameRecords(const TTablebaseFileScan& a, const TTablebaseFileScan& b) {
  Check(a.m_vRecords.size() == b.m_vRecords.size());
  for (std::size_t i = 0; i < a.m_vRecords.size(); ++i) {
    Check(a.m_vRecords[i].m_sKey == b.m_vRecords[i].m_sKey);
    Check(SameTablebaseContent(a.m_vRecords[i].m_Result, b.m_vRecords[i].m_Result));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TTablebaseFileScan scan = ReadTablebaseCacheRecords(data, size);
  Check(scan.m_nWholeBytes <= size);
  if (scan.m_End == TTablebaseFileEnd::Complete) Check(scan.m_nWholeBytes == size);
  if (scan.m_End == TTablebaseFileEnd::TruncatedTail) Check(scan.m_nWholeBytes < size);
  static TTablebaseAnswerCheck answerCheck;
  std::string rewritten;
  for (const TTablebaseFileRecord& record : scan.m_vRecords) {
    Check(IsUsableTablebaseFileRecord(record.m_Result));
    Check(answerCheck.Fits(record.m_sKey, record.m_Result));
    const std::string bytes = EncodeTablebaseCacheRecord(record.m_sKey, record.m_Result);
    Check(!bytes.empty());
    rewritten += bytes;
  }
  const TTablebaseFileScan again =
      ReadTablebaseCacheRecords(reinterpret_cast<const std::uint8_t*>(rewritten.data()), rewritten.size());
  Check(again.m_End == TTablebaseFileEnd::Complete);
  CheckSameRecords(scan, again);

  const std::string& path = FuzzFilePath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;
  TTablebaseCacheFiles files;
  TTablebaseCache cache;
  TTablebaseSettings settings;
  settings.m_bWarnOnDuplicates = true;
  TTablebaseMessages messages;
  const bool read = LoadTablebaseCacheFile(files, cache, path, settings, messages);
  Check(read == (scan.m_End != TTablebaseFileEnd::Damaged));
  Check(cache.Size() <= scan.m_vRecords.size());
  // Cut or repaired: the file now reads whole, with the same records.
  const std::vector<std::uint8_t> left = ReadFile(path);
  const TTablebaseFileScan after = ReadTablebaseCacheRecords(left.data(), left.size());
  Check(after.m_End == TTablebaseFileEnd::Complete);
  CheckSameRecords(scan, after);
  std::remove(path.c_str());
  return 0;
}
