/*
 * Names the data files of a class, applies their flags byte to a register, and writes the plain
 * value array. Names come from the letters alone except for the size sub-folder, which is used
 * only when it exists at the moment of the call. ApplyDataFileFlags has to run before the expected
 * file size is worked out, since it sets the element size and the indexing. Writing goes through a
 * copy of the values and ends with a new check record; reading is handed to LoadPlainDataFile.
 */
#include "precalc/precalc_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/atomic_file.h"
#include "precalc/check_record.h"
#include "precalc/register_values.h"

namespace {

constexpr std::uint8_t kKnownFlags = PRECALC_FLAG_PAWNS48 | PRECALC_FLAG_COMBINATIONS | PRECALC_FLAG_TWO_BYTES;
// Two-byte values are kept only for classes of at least four men besides
// the kings.
constexpr std::size_t kMinLettersForTwoBytes = 4;

// The two kings are not in the letters, hence the 2, and only letters before a '+' count as pawns:
// "QRq" gives "5pieces-pawns", "QRP" gives "5pieces+pawns".
std::string SizeFolderName(const std::string& letters) {
  const bool pawns = letters.substr(0, letters.find('+')).find_first_of("Pp") != std::string::npos;
  return std::to_string(letters.size() + 2) + "pieces" + (pawns ? "+pawns" : "-pawns");
}

}  // namespace

// Expects a freshly made register: on failure it may already be changed, for instance to two-byte
// values before combination indexing is turned down.
bool ApplyDataFileFlags(TGlobalRegister& reg, std::uint8_t flags, std::string& why) {
  if ((flags & ~kKnownFlags) != 0) {
    why = "unknown flags";
    return false;
  }
  if (reg.m_bHasPawns && (flags & PRECALC_FLAG_PAWNS48) == 0) {
    why = "pawns counted over 64 squares";
    return false;
  }
  if (flags & PRECALC_FLAG_TWO_BYTES) {
    if (reg.m_sLetters.size() < kMinLettersForTwoBytes) {
      why = "two-byte values in a class of fewer than four men besides the kings";
      return false;
    }
    reg.m_nValueBytes = 2;
  }
  if ((flags & PRECALC_FLAG_COMBINATIONS) != 0 && !reg.EnableCombinations()) {
    why = "combination indexing in a class without runs to map";
    return false;
  }
  return true;
}

std::string PosTypeToFileStem(const std::string& letters) {
  std::string stem;
  const std::size_t plus = letters.find('+');
  int depth = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char c = letters[i];
    stem += c;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (!std::islower(static_cast<unsigned char>(c))) continue;
    const bool beforePlus = i < plus;
    // Before a '+', lower-case letters inside parentheses get no underscore; after it, only one
    // directly behind the '+' does, so "Qq+rb" gives "Qq_+r_b".
    if ((beforePlus && depth == 0) || (!beforePlus && i > 0 && letters[i - 1] == '+')) stem += '_';
  }
  return stem;
}

std::string PrecalcFilePath(const std::string& folder, const std::string& letters, TPrecalcFileKind kind,
                            bool details) {
  std::string dir = folder.empty() ? std::string(".") : folder;
  std::error_code ec;
  const std::string sized = dir + "/" + SizeFolderName(letters);
  if (std::filesystem::is_directory(sized, ec)) dir = sized;
  std::string name = dir + "/" + PosTypeToFileStem(letters) + ".precalc";
  if (details) name += ".details";
  switch (kind) {
    case TPrecalcFileKind::Plain:
      break;
    case TPrecalcFileKind::Lz4:
      name += ".lz4";
      break;
    case TPrecalcFileKind::PackedLzw:
      name += ".packed.lzw";
      break;
    case TPrecalcFileKind::PackedLz4e:
      name += ".packed.lz4";
      break;
  }
  return name;
}

std::string PlainDataFilePath(const std::string& folder, const std::string& letters) {
  return PrecalcFilePath(folder, letters, TPrecalcFileKind::Plain);
}

bool WritePlainDataFile(const TGlobalRegister& reg, const std::string& path, std::string& error) {
  // Only a full in-memory array passes; the empty check also protects the write to bytes[0].
  if (reg.m_aData.size() != reg.GetEntryCount() * reg.m_nValueBytes || reg.m_aData.empty()) {
    error = "No complete data to write for " + reg.m_sLetters;
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(reg.m_aData.data()), reg.m_aData.size());
  // Set in the copy before the checksum is taken, so the record covers the flags byte and the
  // register stays as it was.
  bytes[0] = static_cast<char>(reg.DataFileFlags());
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // No record vouches for the file while it changes; its own follows it.
  const TCheckRecord record{reg.m_sLetters, TDataForm::Plain, reg.GetEntryCount(),
                            ChecksumOfBytes(bytes.data(), bytes.size())};
  // The order matters: a stop after the first step leaves a file without a record, which is
  // verified on loading, not one with a stale record.
  if (!RemoveCheckRecord(path) || !WriteFileReplacing(path, bytes) || !WriteCheckRecord(path, record)) {
    error = "Cannot write " + path;
    return false;
  }
  return true;
}

std::unique_ptr<TGlobalRegister> ReadPlainDataFile(const std::string& path, std::uint64_t posType, std::string& error) {
  return LoadPlainDataFile(path, posType, false, error);
}
