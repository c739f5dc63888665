// libFuzzer entry of the plain data files' loader: a data file (and a
// details file beside a two-bit one) and its check record, made from the
// input, are loaded as the search loads them. Whatever they hold, the load
// is refused or gives a register whose values are exactly those its record
// names; every value it answers is read without a read outside a buffer.
//
// Input: byte 0 picks the class (low two bits) and byte 1 the shape: bits
// 0-1 the data file's size (the class's, its two-bit form with the details
// file, the input's own, twice the class's), bits 2-3 the record (none, the
// input's text, the right one for the data made, twice), bit 4 data kept on
// disk.
// A file without a record is verified against its successors, which takes
// seconds in this build: only the pawn's class goes without one (no
// successor has data here, so its verification is refused at once).
// Bytes 2-3 (little-endian) are the length of the record's text that
// follows; the rest seeds the data, repeated up to the size.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/position_type.h"
#include "precalc/check_record.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_loader.h"
#include "precalc/register_values.h"

namespace {

// Small classes: a file of each is made for every input.
constexpr const char* kClasses[] = {"Q", "R", "P", "Q"};

const std::string& Folder() {
  static const std::string folder = [] {
    const std::string path = "/tmp/tessarine_loader_fuzz_" + std::to_string(getpid());
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void Write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string Repeated(const std::string& seed, std::uint64_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (std::uint64_t i = 0; i < size && !seed.empty(); ++i) bytes[i] = seed[i % seed.size()];
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string letters = kClasses[data[0] & 3];
  const std::uint64_t code = PosTypeFromLetters(letters);
  const std::uint64_t count = TGlobalRegister(code).GetEntryCount();
  const std::uint8_t shape = data[1];
  const std::size_t textLength = std::min<std::size_t>(data[2] | data[3] << 8, size - 4);
  const std::string text(reinterpret_cast<const char*>(data) + 4, textLength);
  const std::string seed(reinterpret_cast<const char*>(data) + 4 + textLength, size - 4 - textLength);
  const std::string path = PlainDataFilePath(Folder(), letters);
  for (const char* ending : {"", ".check", ".details", ".details.check"}) std::remove((path + ending).c_str());

  std::string bytes, values;
  switch (shape & 3) {
    case 0:
      bytes = values = Repeated(seed, count);
      break;
    case 1:
      bytes = Repeated(seed, TGlobalRegister::BitArrayBytes(count));
      values = Repeated(seed.empty() ? seed : seed.substr(1), count);
      Write(path + ".details", values);
      break;
    case 2:
      bytes = values = seed;
      break;
    default:
      bytes = values = Repeated(seed, 2 * count);
      break;
  }
  Write(path, bytes);
  int recordMode = std::min((shape >> 2) & 3, 2);
  if (recordMode == 0 && letters != "P") recordMode = 1;
  if (recordMode == 1) Write(CheckRecordPath(path), text);
  if (recordMode == 2)
    WriteCheckRecord(path, {letters, (shape & 3) == 1 ? TDataForm::TwoBit : TDataForm::Plain, count,
                            ChecksumOfBytes(values.data(), values.size())});

  TPrecalcLoadSettings settings;
  settings.m_bForceDiskAccess = (shape & 16) != 0;
  std::string error;
  const auto reg = LoadGlobalRegister(Folder(), code, settings, ~0ull, false, error);
  if (reg == nullptr) return 0;
  // Taken: its values are those of a record that matches them.
  TCheckRecord record;
  std::string why;
  std::uint64_t checksum = 0;
  if (ReadCheckRecord(path, record, why) != TRecordState::Read || !ChecksumOfRegister(*reg, checksum, why) ||
      record.m_nChecksum != checksum || record.m_sClass != letters)
    std::abort();
  for (std::uint64_t i = 0; i <= count; i += 7) reg->GetMateAtIndex(i);
  return 0;
}
