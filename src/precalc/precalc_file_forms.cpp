/*
 * Finds which forms of a class's data exist under one base name and turns any of them into a
 * register with a plain array in memory. FindDataForms labels the files by name, size or tag, and
 * ReadFormValues picks the reader by that label. The bucket and simple copies are decoded here and
 * both end in FromPlainBytes, which checks flags and length; the other forms go through the
 * loaders. Each failure reaches the caller as null with a refusal line in `error`.
 */
#include "precalc/precalc_file_forms.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "board/position_type.h"
#include "platform/file_utilities.h"
#include "platform/regular_file.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_block_format.h"
#include "precalc/lz4_decoder.h"
#include "precalc/packed_buffer_format.h"
#include "precalc/precalc_copies.h"
#include "precalc/precalc_files.h"
#include "precalc/register_values.h"

namespace {

// The bucket copy's tag stands after its 28-byte head; the simple copy is
// one "LZ4e" block, whose tag comes first.
constexpr std::size_t kBucketTagOffset = 28;

// Returns null so that a reader can set the message and leave in one statement.
std::unique_ptr<TGlobalRegister> Refuse(const std::string& path, const std::string& why, std::string& error) {
  error = RefusedDataFileLine(path, why);
  return nullptr;
}

TDataForm CopyFormOf(const std::string& path) {
  std::vector<std::uint8_t> head(PACKED_HEADER_SIZE, 0);
  std::string why;
  const int fd = OpenRegularFile(path, false, why);
  if (fd >= 0) {
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    ::close(fd);
    // A file that cannot be opened or is shorter than the head is compared as zeros, even if part
    // of it was read. It is therefore labelled a simple copy, and the refusal is left to the
    // reader of that form.
    if (got != static_cast<ssize_t>(head.size())) head.assign(head.size(), 0);
  }
  return std::memcmp(&head[kBucketTagOffset], LZ4_EXTENDED_TAG, 4) == 0 ? TDataForm::BucketCopy : TDataForm::SimpleCopy;
}

// A register of the class whose values are these bytes of a plain array.
std::unique_ptr<TGlobalRegister> FromPlainBytes(const std::string& path, std::uint64_t posType,
                                                std::vector<std::uint8_t> bytes, std::string& error) {
  auto reg = std::make_unique<TGlobalRegister>(posType);
  if (bytes.empty()) return Refuse(path, "holds no data", error);
  std::string why;
  // The flags have to be applied before the expected length is worked out, since that uses the
  // register's m_nValueBytes. With 1000 entries of two bytes, exactly 2000 bytes are accepted.
  if (!ApplyDataFileFlags(*reg, bytes[0], why)) return Refuse(path, why, error);
  const std::uint64_t expected = reg->GetEntryCount() * reg->m_nValueBytes;
  if (bytes.size() != expected)
    return Refuse(path,
                  "holds " + std::to_string(bytes.size()) + " bytes of values where the class " + reg->m_sLetters +
                      " has " + std::to_string(expected),
                  error);
  reg->m_aData = std::move(bytes);
  return reg;
}

std::unique_ptr<TGlobalRegister> ReadBucketCopy(const std::string& path, std::uint64_t posType, std::string& error) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  // The buckets arrive in order, so appending them rebuilds the value array. The sink returns true
  // to go on to the next bucket.
  if (!ReadLz4eBucketFile(
          path,
          [&](std::uint64_t, const std::uint8_t* decoded, std::uint64_t length) {
            bytes.insert(bytes.end(), decoded, decoded + length);
            return true;
          },
          why))
    return Refuse(path, why, error);
  return FromPlainBytes(path, posType, std::move(bytes), error);
}

std::unique_ptr<TGlobalRegister> ReadSimpleCopy(const std::string& path, std::uint64_t posType, std::string& error) {
  std::vector<std::uint8_t> file;
  std::size_t length = 0;
  if (!ReadWholeFile(path, file, length)) return Refuse(path, "empty or unreadable", error);
  std::uint8_t* decoded = nullptr;
  std::uint64_t size = 0;
  try {
    // The decoder reports trouble in two ways: false is taken as lack of memory, while a
    // TCodecError carries its own reason. Both must end as a refusal, so that no codec exception
    // leaves this function.
    if (!LZ4Decode(file.data(), length, &decoded, &size)) return Refuse(path, "not enough memory", error);
  } catch (const TCodecError& e) {
    return Refuse(path, e.what(), error);
  }
  // The decoder's buffer is released with free, so the image is copied into a vector first and
  // nothing later depends on the raw pointer.
  const std::vector<std::uint8_t> image(decoded, decoded + size);
  std::free(decoded);
  // This register is built only for its entry count: the image must decode to exactly that many
  // values for the class.
  const TGlobalRegister shape(posType);
  std::vector<std::uint8_t> values;
  if (!DecodeSimplePackedImage(image, shape.GetEntryCount(), values))
    return Refuse(path, "its run-length codes are damaged", error);
  return FromPlainBytes(path, posType, std::move(values), error);
}

}  // namespace

std::vector<TDataFile> FindDataForms(const std::string& dataPath, std::uint64_t posType) {
  std::vector<TDataFile> found;
  const TGlobalRegister shape(posType);
  // A type that yields no letters is no known class, and without one there is no entry count to
  // compare sizes with.
  if (shape.m_sLetters.empty()) return found;
  // A name that holds anything is listed: what is no regular file is
  // refused when it is read.
  if (PathHoldsSomething(dataPath)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(dataPath, ec);
    // The two-bit form is told by its size alone. Any other size, or a size that cannot be read,
    // is listed as Plain, and the reader decides whether it fits the class. The error_code
    // overload keeps a directory under this name from throwing.
    const bool twoBit = !ec && size == TGlobalRegister::BitArrayBytes(shape.GetEntryCount());
    found.push_back({dataPath, twoBit ? TDataForm::TwoBit : TDataForm::Plain});
  }
  if (PathHoldsSomething(dataPath + ".lz4")) found.push_back({dataPath + ".lz4", TDataForm::Lz4});
  if (PathHoldsSomething(dataPath + ".packed.lzw")) found.push_back({dataPath + ".packed.lzw", TDataForm::PackedLzw});
  if (PathHoldsSomething(dataPath + ".packed.lz4"))
    found.push_back({dataPath + ".packed.lz4", CopyFormOf(dataPath + ".packed.lz4")});
  return found;
}

std::unique_ptr<TGlobalRegister> ReadFormValues(const TDataFile& file, std::uint64_t posType, std::string& error) {
  if (const std::string odd = NotRegularFileReason(file.m_sPath); !odd.empty()) return Refuse(file.m_sPath, odd, error);
  std::unique_ptr<TGlobalRegister> reg;
  switch (file.m_Form) {
    case TDataForm::Plain:
      return LoadPlainDataFile(file.m_sPath, posType, false, error);
    case TDataForm::TwoBit:
      // Its values are the details file's; the marks answer nothing.
      if (LoadPlainDataFile(file.m_sPath, posType, false, error) == nullptr) return nullptr;
      return LoadPlainDataFile(file.m_sPath + ".details", posType, false, error);
    case TDataForm::Lz4:
      return LoadLz4DataFile(file.m_sPath, posType, error);
    case TDataForm::PackedLzw: {
      reg = LoadPackedDataFile(file.m_sPath, posType, false, error);
      if (reg == nullptr) return nullptr;
      std::string why;
      // The packed register answers by random access, while callers are promised a plain array, so
      // it is unpacked in full. `reg` stays alive until the copy is made.
      std::unique_ptr<TGlobalRegister> copy = PlainCopyOfRegister(*reg, why);
      if (copy == nullptr) return Refuse(file.m_sPath, why, error);
      return copy;
    }
    case TDataForm::BucketCopy:
      return ReadBucketCopy(file.m_sPath, posType, error);
    case TDataForm::SimpleCopy:
      return ReadSimpleCopy(file.m_sPath, posType, error);
    default:
      return Refuse(file.m_sPath, "not a form of a material class's data", error);
  }
}
