// libFuzzer entry of the ".idx" cache reader: any bytes as the cache of the
// queen's class, with a check record made from the input. The reader
// refuses them or lists only indexes of the class that hold the maximum it
// gives, and never reads outside a buffer.
//
// Input: byte 0 picks the record (low two bits: none, the input's text,
// the right one for the cache's bytes); in the second case byte 1 is the
// length of the text that follows it. The rest is the cache.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "board/position_type.h"
#include "precalc/check_record.h"
#include "precalc/max_mate_indexes.h"
#include "precalc/register_generation.h"
#include "precalc/register_values.h"

namespace {

// Generated before the first input: longer than an input may take here.
const TGlobalRegister* g_pQueen = nullptr;

void Write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const TGenerationResult queen = GenerateMaterialClass("Q", {});
  if (!queen.m_bSuccess) std::abort();
  g_pQueen = queen.m_pRegister.get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const TGlobalRegister& queen = *g_pQueen;
  static const std::string path = "/tmp/tessarine_idx_fuzz_" + std::to_string(getpid()) + ".idx";
  std::remove(CheckRecordPath(path).c_str());
  const int mode = data[0] & 3;
  std::size_t at = 1;
  if (mode == 1) {
    const std::size_t length = std::min<std::size_t>(data[1], size - 2);
    Write(CheckRecordPath(path), std::string(reinterpret_cast<const char*>(data) + 2, length));
    at = 2 + length;
  }
  const std::string cache(reinterpret_cast<const char*>(data) + at, size - at);
  Write(path, cache);
  if (mode == 2 && cache.size() >= 8)
    WriteCheckRecord(
        path, {"Q", TDataForm::MaxMateIndexes, cache.size() / 8 - 1, ChecksumOfBytes(cache.data(), cache.size())});
  std::set<std::uint64_t> indexes;
  const int maximum = ReadMaxMateIndexesCache(path, queen, indexes);
  if (maximum < 0) return 0;
  const std::uint16_t plies = maximum == 0 ? 0 : static_cast<std::uint16_t>(2 * maximum - 1);
  for (const std::uint64_t index : indexes)
    if (index == 0 || index >= queen.GetEntryCount() || queen.GetMateAtIndex(index) != plies) std::abort();
  return 0;
}
