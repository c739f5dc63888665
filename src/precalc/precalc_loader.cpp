/*
 * Turns the data files of a class into a register, trying file kinds in an order set by the load
 * settings, the quota and whether a job runs. LoadGlobalRegisterFromFolder is the function
 * installed in the registry; it gathers quota and settings and hands over to LoadGlobalRegister,
 * which picks the route. One Load function per readable kind checks size, flags and class and
 * builds the register, and TrustDataFile then has to accept it before LoadGlobalRegister returns
 * it. When there is nothing to load, the result is null with an empty error, while a refusal
 * leaves its text. The settings are shared and are copied in and out under a mutex.
 */
#include "precalc/precalc_loader.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "board/global_register_registry.h"
#include "board/position_type.h"
#include "platform/file_utilities.h"
#include "platform/regular_file.h"
#include "precalc/check_record.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_decoder.h"
#include "precalc/packed_buffer_format.h"
#include "precalc/packed_copy_offer.h"
#include "precalc/positional_io.h"
#include "precalc/precalc_file_trust.h"
#include "precalc/precalc_files.h"
#include "precalc/precalc_work_files.h"
#include "precalc/random_access_lzw_buffer.h"

namespace {

std::mutex g_csLoadSettings;
TPrecalcLoadSettings g_LoadSettings;  // guarded by g_csLoadSettings

constexpr std::uint16_t kKnownPackedFlags = PACKED_FLAG_COMBINATIONS | PACKED_FLAG_TWO_BYTES;
// Must stay equal to the limit in precalc_files.cpp; otherwise the plain and the packed file of
// one class would be held to different rules on element size.
constexpr std::size_t kMinLettersForTwoBytes = 4;

std::unique_ptr<TGlobalRegister> Refuse(std::string& error, const std::string& path, const std::string& why) {
  error = RefusedDataFileLine(path, why);
  return nullptr;
}

std::uint64_t FileSize(const std::string& path, bool& ok) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  ok = !ec;
  return ok ? static_cast<std::uint64_t>(size) : 0;
}

// A register of the code whose letters name a material class; null else.
std::unique_ptr<TGlobalRegister> MakeRegister(std::uint64_t posType) {
  auto reg = std::make_unique<TGlobalRegister>(posType);
  // The letters must encode back to the same code; this turns away codes that decode to some
  // letters but are not the code of a class.
  if (reg->m_sLetters.empty() || PosTypeFromLetters(reg->m_sLetters) != posType) return nullptr;
  return reg;
}

// The first `size` bytes of a regular file; false with the reason.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::uint64_t size, std::string& why) {
  const int fd = OpenRegularFile(path, false, why);
  if (fd < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  // A file cut short after its size was taken fails here instead of leaving zeros at the end.
  const bool ok = ReadFileAt(fd, bytes.data(), size, 0);
  ::close(fd);
  if (!ok) why = "shorter than its size";
  return ok;
}

bool ReadFirstByte(const std::string& path, std::uint8_t& byte, std::string& why) {
  std::vector<std::uint8_t> first;
  if (!ReadBytes(path, first, 1, why)) return false;
  byte = first[0];
  return true;
}

// The two-bit working form: the marks in memory, the values in the details
// file beside it, whose flags byte decides the element size.
std::unique_ptr<TGlobalRegister> LoadTwoBitForm(const std::string& path, std::uint64_t posType, std::uint64_t size,
                                                std::string& error) {
  // Not tested for null: LoadPlainDataFile, the only caller, has already made a register of the
  // same code.
  auto reg = MakeRegister(posType);
  const std::string details = path + ".details";
  std::uint8_t flags = 0;
  std::string why;
  if (const std::string odd = NotRegularFileReason(details); !odd.empty()) return Refuse(error, details, odd);
  // The flags come from the details file, as the first byte of the marks file is already data.
  if (!ReadFirstByte(details, flags, why))
    return Refuse(error, path, "a two-bit working file without its details file");
  if (!ApplyDataFileFlags(*reg, flags, why)) return Refuse(error, details, why);
  const std::uint64_t count = reg->GetEntryCount();
  // Both sizes follow from the entry count after the flags are applied: with 1,000 indexes and
  // two-byte values the details file must hold exactly 2,000 bytes.
  if (size != TGlobalRegister::BitArrayBytes(count))
    return Refuse(error, path,
                  "holds " + std::to_string(size) + " bytes where the two-bit form of " + reg->m_sLetters + " has " +
                      std::to_string(TGlobalRegister::BitArrayBytes(count)));
  bool ok = false;
  const std::uint64_t detailsSize = FileSize(details, ok);
  if (!ok || detailsSize != count * reg->m_nValueBytes)
    return Refuse(error, details,
                  "holds " + std::to_string(detailsSize) + " bytes where the class " + reg->m_sLetters + " has " +
                      std::to_string(count * reg->m_nValueBytes));
  if (!ReadBytes(path, reg->m_aData, size, why)) return Refuse(error, path, why);
  // The stream stays open in the register, since the values themselves are not brought into memory
  // here.
  reg->m_pDetailsFile = OpenRegularFileStream(details, false, why);
  if (reg->m_pDetailsFile == nullptr) return Refuse(error, details, why);
  // LoadGlobalRegister tells the two-bit form from the plain one by this mark, as both have the
  // same file name.
  reg->m_bBitArray = true;
  return reg;
}

}  // namespace

std::unique_ptr<TGlobalRegister> LoadPlainDataFile(const std::string& path, std::uint64_t posType, bool keepOnDisk,
                                                   std::string& error) {
  auto reg = MakeRegister(posType);
  if (reg == nullptr) return Refuse(error, path, "no material class");
  std::string why;
  if (const std::string odd = NotRegularFileReason(path); !odd.empty()) return Refuse(error, path, odd);
  bool ok = false;
  const std::uint64_t size = FileSize(path, ok);
  std::uint8_t flags = 0;
  if (!ok || size == 0 || !ReadFirstByte(path, flags, why)) return Refuse(error, path, "empty or unreadable");
  // Step 1: the flags byte decides the element size and the indexing, and
  // the size must then be that of the class's values exactly; a file of a
  // quarter of the entry count is the two-bit working form.
  const bool flagsFit = ApplyDataFileFlags(*reg, flags, why);
  // Computed even when the flags do not fit, but it counts only when they do; a first byte that is
  // really marks may have left the register half changed.
  const std::uint64_t expected = reg->GetEntryCount() * reg->m_nValueBytes;
  if (!flagsFit || size != expected) {
    // A fresh register gives the count without combination indexing, untouched by the byte just
    // tried. For 4,000 such indexes a 1,000-byte file is taken as two-bit even if its first byte
    // is no valid flags byte, and LoadTwoBitForm then reads the true flags from the details file.
    const std::unique_ptr<TGlobalRegister> plainClass = MakeRegister(posType);
    if (size == TGlobalRegister::BitArrayBytes(plainClass->GetEntryCount()) ||
        (flagsFit && size == TGlobalRegister::BitArrayBytes(reg->GetEntryCount())))
      return LoadTwoBitForm(path, posType, size, error);
    if (!flagsFit) return Refuse(error, path, why);
    return Refuse(error, path,
                  "holds " + std::to_string(size) + " bytes where the class " + reg->m_sLetters + " has " +
                      std::to_string(expected));
  }
  // Step 2: the values, in memory or left in the open file.
  if (keepOnDisk) {
    // On this path only size and flags have been checked so far; the values stay in the stream and
    // are not copied to m_aData.
    reg->m_pDiskFile = OpenRegularFileStream(path, false, why);
    if (reg->m_pDiskFile == nullptr) return Refuse(error, path, why);
    return reg;
  }
  if (!ReadBytes(path, reg->m_aData, expected, why)) return Refuse(error, path, why);
  return reg;
}

std::unique_ptr<TGlobalRegister> LoadLz4DataFile(const std::string& path, std::uint64_t posType, std::string& error) {
  auto reg = MakeRegister(posType);
  if (reg == nullptr) return Refuse(error, path, "no material class");
  if (const std::string odd = NotRegularFileReason(path); !odd.empty()) return Refuse(error, path, odd);
  std::vector<std::uint8_t> file;
  std::size_t size = 0;
  if (!ReadWholeFile(path, file, size)) return Refuse(error, path, "empty or unreadable");
  std::uint8_t* decoded = nullptr;
  std::uint64_t decodedSize = 0;
  // Malformed data throw and a failed allocation returns false; both end as a refusal, so a
  // TCodecError does not reach the caller.
  try {
    if (!LZ4Decode(file.data(), size, &decoded, &decodedSize)) return Refuse(error, path, "not enough memory");
  } catch (const TCodecError& e) {
    return Refuse(error, path, e.what());
  }
  // The decoder's buffer is released with std::free; taking it over here lets each return below
  // free it.
  const std::unique_ptr<std::uint8_t, decltype(&std::free)> owner(decoded, &std::free);
  if (decodedSize == 0) return Refuse(error, path, "holds no data");
  // The flags byte of the decoded data is read as a plain file's.
  std::string why;
  if (!ApplyDataFileFlags(*reg, decoded[0], why)) return Refuse(error, path, why);
  const std::uint64_t expected = reg->GetEntryCount() * reg->m_nValueBytes;
  if (decodedSize != expected)
    return Refuse(error, path,
                  "decodes to " + std::to_string(decodedSize) + " bytes where the class " + reg->m_sLetters + " has " +
                      std::to_string(expected));
  // Both buffers exist during this copy, so the peak is twice the decoded size, plus the
  // compressed file.
  reg->m_aData.assign(decoded, decoded + decodedSize);
  return reg;
}

std::unique_ptr<TGlobalRegister> LoadPackedDataFile(const std::string& path, std::uint64_t posType, bool keepOnDisk,
                                                    std::string& error) {
  auto reg = MakeRegister(posType);
  if (reg == nullptr) return Refuse(error, path, "no material class");
  if (const std::string odd = NotRegularFileReason(path); !odd.empty()) return Refuse(error, path, odd);
  bool ok = false;
  const std::uint64_t size = FileSize(path, ok);
  std::vector<std::uint8_t> head;
  std::string why;
  if (!ok || size < PACKED_HEADER_SIZE || !ReadBytes(path, head, PACKED_HEADER_SIZE, why))
    return Refuse(error, path, "shorter than its header");
  TPackedBufferHeader header;
  if (!ParsePackedBufferHeader(head.data(), size, header, why)) return Refuse(error, path, why);
  // Step 1: the flags word, as the class may have it.
  if ((header.m_nFlags & ~kKnownPackedFlags) != 0) return Refuse(error, path, "unknown flags");
  // The packed header has its own flag constants, so the class rules of ApplyDataFileFlags are
  // applied again here for these two flags.
  const bool twoBytes = (header.m_nFlags & PACKED_FLAG_TWO_BYTES) != 0;
  if (twoBytes && reg->m_sLetters.size() < kMinLettersForTwoBytes)
    return Refuse(error, path, "two-byte values in a class of fewer than four men besides the kings");
  // Combination indexing must be settled before the count is compared below, because the header's
  // count is measured against the register as it is then.
  if ((header.m_nFlags & PACKED_FLAG_COMBINATIONS) != 0 && !reg->EnableCombinations())
    return Refuse(error, path, "combination indexing in a class without runs to map");
  reg->m_nValueBytes = twoBytes ? 2 : 1;
  // Step 2: one element per index of the class.
  if (header.m_nElementCount != reg->GetEntryCount())
    return Refuse(error, path,
                  "holds " + std::to_string(header.m_nElementCount) + " values where the class " + reg->m_sLetters +
                      " has " + std::to_string(reg->GetEntryCount()));
  // Step 3: the buffer of the file's block and element size.
  std::unique_ptr<CRandomAccessPackedBufferBase> buffer =
      MakePackedReader(header.m_nBlockSize, twoBytes, header.m_bPlainDictionary);
  if (buffer == nullptr) return Refuse(error, path, "block size " + std::to_string(header.m_nBlockSize));
  if (!buffer->Load(path, keepOnDisk, error)) return nullptr;
  reg->m_pPacked = std::move(buffer);
  // Goes together with m_pPacked: where LoadGlobalRegister unpacks a file whole, it drops the
  // buffer and sets this to 0.
  reg->m_nStorage = 2;
  return reg;
}

std::unique_ptr<TGlobalRegister> LoadGlobalRegister(const std::string& folder, std::uint64_t posType,
                                                    const TPrecalcLoadSettings& settings, std::uint64_t quota,
                                                    bool jobRunning, std::string& error) {
  error.clear();
  const auto probe = MakeRegister(posType);
  // A code without a class is no refusal: `error` stays empty.
  if (probe == nullptr) return nullptr;
  const std::string& letters = probe->m_sLetters;
  const std::uint64_t count = probe->GetEntryCount();
  const auto name = [&](const std::string& tree, TPrecalcFileKind kind) {
    return tree.empty() ? std::string() : PrecalcFilePath(tree, letters, kind);
  };
  const std::string& extra = settings.m_sAdditionalFolder;
  // A name that holds anything is tried: what is no regular file is
  // refused by name like any other file that cannot be read.
  const auto present = PathHoldsSomething;
  // Step 0: forms whose records vouch for different values would answer
  // by the route taken; none of them is used.
  std::vector<std::string> all;
  // The LZ4e kind is included although it is not loaded: its record can still contradict the
  // others.
  for (const std::string& tree : {folder, extra})
    for (const TPrecalcFileKind kind :
         {TPrecalcFileKind::Plain, TPrecalcFileKind::Lz4, TPrecalcFileKind::PackedLzw, TPrecalcFileKind::PackedLz4e})
      if (const std::string path = name(tree, kind); present(path)) all.push_back(path);
  if (std::string disagreement = DisagreeingRecords(all, letters); !disagreement.empty()) {
    ReportDataFileLine(disagreement, true);
    error = std::move(disagreement);
    return nullptr;
  }
  // Holds the latest refusal only. It becomes the caller's error if the routes run out; when a
  // later file succeeds, `error` stays empty.
  std::string refusal;
  // A file read is used only once its check record vouches for it; every
  // refusal is named to the host, and the next kind of file is tried.
  const auto keep = [&](std::unique_ptr<TGlobalRegister> reg, const std::string& path, TDataForm form,
                        std::string& why) {
    // `why` is taken by reference, so it already holds the load's message when this body runs,
    // though both are arguments of the same call.
    if (reg != nullptr && !TrustDataFile(path, form, *reg, why)) reg.reset();
    if (reg == nullptr && !why.empty()) {
      refusal = why;
      ReportDataFileLine(why, true);
    }
    return reg;
  };
  const auto lz4 = [&](const std::string& path) {
    std::string why;
    return present(path) ? keep(LoadLz4DataFile(path, posType, why), path, TDataForm::Lz4, why) : nullptr;
  };
  const auto plain = [&](const std::string& path, bool onDisk) {
    std::string why;
    if (!present(path)) return std::unique_ptr<TGlobalRegister>();
    bool ok = false;
    // Files of a quarter of the quota or more stay on disk unless a job
    // needs them in memory.
    const bool large = settings.m_bKeepLargeFilesOnDisk && !jobRunning && FileSize(path, ok) >= quota / 4;
    std::unique_ptr<TGlobalRegister> reg = LoadPlainDataFile(path, posType, onDisk || large, why);
    // Has to be read before `reg` is moved into keep.
    const TDataForm form = reg != nullptr && reg->m_bBitArray ? TDataForm::TwoBit : TDataForm::Plain;
    reg = keep(std::move(reg), path, form, why);
    // The offer comes after the trust check, so a refused file is not offered for packing.
    if (reg != nullptr && reg->IsFileBacked())
      OfferPackedCopy(*reg, path, 3, settings.m_iAskForRecompression, HostOrNone(settings.m_pHost));
    return reg;
  };
  const auto packed = [&](const std::string& path, bool onDisk) {
    std::string why;
    if (!present(path)) return std::unique_ptr<TGlobalRegister>();
    bool ok = false;
    const bool large = settings.m_bKeepLargeFilesOnDisk && FileSize(path, ok) > quota / 4;
    return keep(LoadPackedDataFile(path, posType, onDisk || large, why), path, TDataForm::PackedLzw, why);
  };
  const auto finish = [&](std::unique_ptr<TGlobalRegister> reg) {
    if (reg == nullptr) error = refusal;
    return reg;
  };

  // Step 1: the memory route, unless the data may stay on disk or cannot
  // fit the quota.
  const bool keepOnDisk =
      settings.m_bForceDiskAccess || (settings.m_bKeepLargeFilesOnDisk && !jobRunning && count >= quota);
  // Passing false asks for memory, but `plain` may still leave a large file on disk by its own
  // size test. The tree order differs by kind: for LZ4 the main folder goes first, for plain files
  // the additional one.
  if (!keepOnDisk) {
    for (const std::string& path : {name(folder, TPrecalcFileKind::Lz4), name(extra, TPrecalcFileKind::Lz4)})
      if (auto reg = lz4(path)) return reg;
    for (const std::string& path : {name(extra, TPrecalcFileKind::Plain), name(folder, TPrecalcFileKind::Plain)})
      if (auto reg = plain(path, false)) return reg;
  }
  // Step 2: the packed route.
  if (settings.m_iUsePackedForRandomAccess >= 2)
    for (const std::string& path :
         {name(extra, TPrecalcFileKind::PackedLzw), name(folder, TPrecalcFileKind::PackedLzw)})
      if (auto reg = packed(path, keepOnDisk)) return reg;
  if (settings.m_iUsePackedForRandomAccess >= 3)
    for (const std::string& path :
         {name(extra, TPrecalcFileKind::PackedLz4e), name(folder, TPrecalcFileKind::PackedLz4e)})
      if (present(path)) {
        error = "Refused data of " + letters + ": only the copy " + path + " exists, which is never read";
        return nullptr;
      }
  // The kinds passed over in step 1 get their turn here, after the packed files. An LZ4 file is
  // decoded whole into memory even on this path, as it has no form that stays on disk.
  if (keepOnDisk) {
    for (const std::string& path : {name(folder, TPrecalcFileKind::Lz4), name(extra, TPrecalcFileKind::Lz4)})
      if (auto reg = lz4(path)) return reg;
    for (const std::string& path : {name(extra, TPrecalcFileKind::Plain), name(folder, TPrecalcFileKind::Plain)})
      if (auto reg = plain(path, true)) return reg;
  }
  // Step 3: a packed file decompressed whole.
  if (settings.m_iUsePackedForRandomAccess < 2)
    for (const std::string& path :
         {name(extra, TPrecalcFileKind::PackedLzw), name(folder, TPrecalcFileKind::PackedLzw)}) {
      auto reg = packed(path, false);
      if (reg == nullptr) continue;
      const auto [all, elements] = reg->m_pPacked->UnpackAll();
      if (all == nullptr) {
        refusal = RefusedDataFileLine(path, "it does not unpack");
        ReportDataFileLine(refusal, true);
        continue;
      }
      const auto* bytes = static_cast<const std::uint8_t*>(all);
      // UnpackAll counts elements, not bytes: 1,000 two-byte elements are 2,000 bytes.
      reg->m_aData.assign(bytes, bytes + elements * reg->m_nValueBytes);
      std::free(all);
      // With the array filled, the buffer is dropped and the storage value changed with it, so
      // that the register no longer refers to packed data.
      reg->m_pPacked.reset();
      reg->m_nStorage = 0;
      return reg;
    }
  return finish(nullptr);
}

std::unique_ptr<TGlobalRegister> LoadGlobalRegisterFromFolder(const std::string& folder, std::uint64_t posType,
                                                              std::string& error) {
  // A generation of an earlier version that has not finished left its
  // work under the data file's name: never read as answers.
  const std::string letters = DecodePosTypeLetters(posType);
  if (!letters.empty()) {
    const std::string path = PlainDataFilePath(folder, letters);
    std::error_code ec;
    // Asked before the other forms are looked at, so an unfinished generation in this folder holds
    // back the packed and LZ4 copies too.
    if (std::filesystem::exists(LegacyPassFilePath(path), ec)) {
      error = RefusedDataFileLine(path, "its generation is unfinished");
      ReportDataFileLine(error, true);
      return nullptr;
    }
  }
  std::uint64_t quota = 0;
  {
    TGlobalRegisterRegistry& registry = *g_GlobalRegisterRegistry;
    // Held only while the quota is copied, so that the long file reading below does not block
    // other users of the map.
    std::lock_guard<std::mutex> lock(registry.m_csMap);
    quota = registry.m_nMemoryQuota;
  }
  return LoadGlobalRegister(folder, posType, GetPrecalcLoadSettings(), quota, IsPrecalcJobRunning(), error);
}

void InstallPrecalcLoader(const std::string& folder) {
  InstallGlobalRegisterLoader(LoadGlobalRegisterFromFolder, folder);
}

// A change applies from the next load on; ReportDataFileLine fetches the host anew for each line,
// so lines of a running load may go to the new host.
void SetPrecalcLoadSettings(const TPrecalcLoadSettings& settings) {
  std::lock_guard<std::mutex> lock(g_csLoadSettings);
  g_LoadSettings = settings;
}

// Returns a copy, so a caller works on without the lock; the host it points to is not copied and
// must outlive that use.
TPrecalcLoadSettings GetPrecalcLoadSettings() {
  std::lock_guard<std::mutex> lock(g_csLoadSettings);
  return g_LoadSettings;
}
