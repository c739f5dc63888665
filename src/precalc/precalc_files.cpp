#include "precalc/precalc_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/atomic_file.h"
#include "precalc/precalc_work_files.h"

namespace {

constexpr std::uint8_t kKnownFlags = PRECALC_FLAG_PAWNS48 | PRECALC_FLAG_COMBINATIONS | PRECALC_FLAG_TWO_BYTES;
// Two-byte values are kept only for classes of at least four men besides
// the kings.
constexpr std::size_t kMinLettersForTwoBytes = 4;

std::string SizeFolderName(const std::string& letters) {
  const bool pawns = letters.substr(0, letters.find('+')).find_first_of("Pp") != std::string::npos;
  return std::to_string(letters.size() + 2) + "pieces" + (pawns ? "+pawns" : "-pawns");
}

// Refuses flags that the class cannot have; the register takes the rest.
bool ApplyFlags(TGlobalRegister& reg, std::uint8_t flags, std::string& why) {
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

}  // namespace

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
    if ((beforePlus && depth == 0) || (!beforePlus && i > 0 && letters[i - 1] == '+')) stem += '_';
  }
  return stem;
}

std::string PlainDataFilePath(const std::string& folder, const std::string& letters) {
  std::string dir = folder.empty() ? std::string(".") : folder;
  std::error_code ec;
  const std::string sized = dir + "/" + SizeFolderName(letters);
  if (std::filesystem::is_directory(sized, ec)) dir = sized;
  return dir + "/" + PosTypeToFileStem(letters) + ".precalc";
}

bool WritePlainDataFile(const TGlobalRegister& reg, const std::string& path, std::string& error) {
  if (reg.m_aData.size() != reg.GetEntryCount() * reg.m_nValueBytes || reg.m_aData.empty()) {
    error = "No complete data to write for " + reg.m_sLetters;
    return false;
  }
  std::string bytes(reinterpret_cast<const char*>(reg.m_aData.data()), reg.m_aData.size());
  bytes[0] = static_cast<char>(reg.DataFileFlags());
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!WriteFileReplacing(path, bytes)) {
    error = "Cannot write " + path;
    return false;
  }
  return true;
}

std::unique_ptr<TGlobalRegister> ReadPlainDataFile(const std::string& path, std::uint64_t posType, std::string& error) {
  const auto refuse = [&](const std::string& why) {
    error = "Refused data file " + path + ": " + why;
    return nullptr;
  };
  auto reg = std::make_unique<TGlobalRegister>(posType);
  if (reg->m_sLetters.empty() || PosTypeFromLetters(reg->m_sLetters) != posType) return refuse("no material class");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("cannot be opened");
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return refuse("empty or unreadable");
  // Step 1: the flags byte decides the element size and the indexing.
  char first = 0;
  if (!in.get(first)) return refuse("unreadable");
  std::string why;
  if (!ApplyFlags(*reg, static_cast<std::uint8_t>(first), why)) return refuse(why);
  // Step 2: the size must be that of the class's values exactly.
  const std::uint64_t expected = reg->GetEntryCount() * reg->m_nValueBytes;
  if (size != expected)
    return refuse("holds " + std::to_string(size) + " bytes where the class " + reg->m_sLetters + " has " +
                  std::to_string(expected));
  reg->m_aData.resize(expected);
  reg->m_aData[0] = static_cast<std::uint8_t>(first);
  if (!in.read(reinterpret_cast<char*>(reg->m_aData.data() + 1), static_cast<std::streamsize>(expected - 1)))
    return refuse("shorter than its size");
  return reg;
}

std::unique_ptr<TGlobalRegister> LoadGlobalRegisterFromFolder(const std::string& folder, std::uint64_t posType,
                                                              std::string& error) {
  const std::string letters = DecodePosTypeLetters(posType);
  if (letters.empty() || PosTypeFromLetters(letters) != posType) return nullptr;
  const std::string path = PlainDataFilePath(folder, letters);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  if (std::filesystem::exists(PassFilePath(path), ec)) {
    error = "Refused data file " + path + ": its generation is unfinished";
    return nullptr;
  }
  return ReadPlainDataFile(path, posType, error);
}

void InstallPrecalcLoader(const std::string& folder) {
  InstallGlobalRegisterLoader(LoadGlobalRegisterFromFolder, folder);
}
