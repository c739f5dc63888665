/*
 * Writes the packed copies of a register's data and reads them back from the data's packed form
 * before success is returned. The forms are a single LZ4e block, a packed LZW file, a file of
 * separately encoded LZ4e buckets, and a run-length image that is itself stored as an LZ4e block.
 * Where a copy has a check record, the old record is removed first and the new one is written
 * last, after the read-back. A write that stops halfway therefore leaves no record that vouches
 * for the file.
 */
#include "precalc/precalc_copies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/atomic_file.h"
#include "precalc/check_record.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_block_format.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"
#include "precalc/packed_buffer_format.h"
#include "precalc/positional_io.h"
#include "precalc/random_access_lzw_buffer.h"
#include "precalc/register_values.h"

namespace {

using TMallocBytes = std::unique_ptr<std::uint8_t, decltype(&std::free)>;

// The codec's buffers are released with std::free, so they must not be given to a unique_ptr with
// the default deleter.
TMallocBytes Owned(std::uint8_t* p) { return TMallocBytes(p, &std::free); }

// Decodes a block (or container) image; null when it does not decode.
TMallocBytes Decode(const std::uint8_t* block, std::uint64_t length, std::uint64_t& size) {
  std::uint8_t* out = nullptr;
  size = 0;
  try {
    // A false return and a TCodecError end alike as null, so callers have one failure to test for.
    if (!LZ4Decode(block, length, &out, &size)) return Owned(nullptr);
  } catch (const TCodecError&) {
    return Owned(nullptr);
  }
  return Owned(out);
}

// The packed file, read back block by block, holds exactly the elements
// that `next` gives in order; their checksum is added to `sum`.
template <class TReader, class TElement, class TNext>
bool PackedFileHolds(const std::string& path, std::uint64_t count, TValueChecksum& sum, TNext&& next) {
  TReader reader(true);
  std::string why;
  // The element count is checked before any block is decoded, so a file made for another size is
  // refused at once.
  if (!reader.Load(path, true, why) || reader.GetElementCount() != count) return false;
  std::vector<TElement> block(reader.GetBlockSize());
  std::vector<std::uint8_t> bytes(block.size() * sizeof(TElement));
  // b counts blocks and done counts elements. They advance apart because got, not the block size,
  // tells how many elements a block gave.
  for (std::uint64_t b = 0, done = 0; done < count; ++b) {
    const std::int64_t got = reader.DecodeWholeBlock(b, block.data());
    if (got <= 0) return false;
    for (std::int64_t i = 0; i < got; ++i, ++done)
      if (block[static_cast<std::size_t>(i)] != next()) return false;
    // The checksum is taken over the elements laid out as bytes, so two-byte elements add 2 * got
    // bytes to it.
    ElementBytes(block.data(), static_cast<std::size_t>(got), bytes.data());
    sum.Add(bytes.data(), static_cast<std::size_t>(got) * sizeof(TElement));
  }
  return true;
}

template <class TWriter, class TReader, class TElement>
bool WritePacked(const TGlobalRegister& reg, const std::string& path, std::uint16_t flags, TValueChecksum& sum) {
  const std::uint64_t count = reg.GetEntryCount();
  TWriter writer;
  if (reg.IsFileBacked()) {
    // Packing and comparing both read the data file from its current position, so it is rewound
    // before each of them.
    std::rewind(reg.m_pDiskFile);
    if (!writer.PackFile(path, reg.m_pDiskFile, count, flags)) return false;
    std::rewind(reg.m_pDiskFile);
    std::vector<TElement> value(1);
    return PackedFileHolds<TReader, TElement>(path, count, sum, [&]() {
      return std::fread(value.data(), sizeof(TElement), 1, reg.m_pDiskFile) == 1 ? value[0]
                                                                                 : static_cast<TElement>(~value[0]);
    });
  }
  // The values must be in memory in full; the memcpy below relies on this size, as it fills
  // exactly count elements.
  if (reg.m_aData.size() != count * sizeof(TElement)) return false;
  std::vector<TElement> values(static_cast<std::size_t>(count));
  std::memcpy(values.data(), reg.m_aData.data(), reg.m_aData.size());
  if (!writer.Pack(count, values.data(), false, 0, 0, 1) || !writer.Save(path, true, flags)) return false;
  std::uint64_t i = 0;
  return PackedFileHolds<TReader, TElement>(path, count, sum, [&]() { return values[static_cast<std::size_t>(i++)]; });
}

void WriteProgress(const std::string& path, std::uint64_t bucket, std::uint64_t packed, std::uint64_t total,
                   std::uint64_t written) {
  char line[256];
  // With 50 of 200 bytes packed into 20 written, the line says 25% and a ratio of 40.0%. An empty
  // total counts as 100%, and nothing packed as ratio 0, which avoids both divisions by zero.
  std::snprintf(line, sizeof line, "Compressed bucket %llu. Packed %llu of %llu (%llu%%). Compression ratio %0.1f%%\n",
                static_cast<unsigned long long>(bucket), static_cast<unsigned long long>(packed),
                static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(total == 0 ? 100 : packed * 100 / total),
                packed == 0 ? 0.0 : static_cast<double>(written) * 100.0 / static_cast<double>(packed));
  // The log is replaced with each call, so it holds the latest line and not a history.
  WriteFileReplacing(path + ".log", line);
}

}  // namespace

std::uint16_t PackedCopyFlags(const TGlobalRegister& reg) {
  return static_cast<std::uint16_t>((reg.m_bCombinations ? PACKED_FLAG_COMBINATIONS : 0) |
                                    (reg.m_nValueBytes == 2 ? PACKED_FLAG_TWO_BYTES : 0));
}

bool WriteLz4eFile(const std::uint8_t* data, std::uint64_t size, const std::string& path) {
  std::uint8_t* block = nullptr;
  std::uint64_t length = 0;
  if (!LZ4eEncode(data, size, &block, &length)) return false;
  // Takes ownership before the first return that follows, so the encoded block is freed on all the
  // later paths.
  const TMallocBytes owner = Owned(block);
  if (!WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(block), length))) return false;
  // Read back what the file holds, not what was meant for it.
  std::vector<std::uint8_t> file(static_cast<std::size_t>(length));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(length))) return false;
  std::uint64_t decodedSize = 0;
  const TMallocBytes decoded = Decode(file.data(), length, decodedSize);
  // The size is compared first, so memcmp never runs past the decoded buffer.
  return decoded != nullptr && decodedSize == size && std::memcmp(decoded.get(), data, size) == 0;
}

bool WriteLz4DataFile(const TGlobalRegister& reg, const std::string& path, std::string& error) {
  const std::uint64_t size = reg.GetEntryCount() * reg.m_nValueBytes;
  if (reg.m_aData.size() != size || size == 0) {
    error = "No complete data to compress for " + reg.m_sLetters;
    return false;
  }
  // Works on a copy because byte 0 is overwritten with the data file's flags; the register's own
  // values stay as they are. The checksum is taken after this change and so matches what the file
  // decodes to.
  std::vector<std::uint8_t> bytes = reg.m_aData;
  bytes[0] = reg.DataFileFlags();
  const TCheckRecord record{reg.m_sLetters, TDataForm::Lz4, reg.GetEntryCount(),
                            ChecksumOfBytes(bytes.data(), bytes.size())};
  if (!RemoveCheckRecord(path) || !WriteLz4eFile(bytes.data(), bytes.size(), path) || !WriteCheckRecord(path, record)) {
    error = "Cannot write " + path;
    return false;
  }
  return true;
}

bool WritePackedDataFile(const TGlobalRegister& reg, const std::string& path, std::string& error) {
  const std::uint16_t flags = PackedCopyFlags(reg);
  TValueChecksum sum;
  // The element width picks a matching writer and reader. The sum is filled during the read-back,
  // so it describes the values that the file really gives.
  bool ok =
      RemoveCheckRecord(path) &&
      (reg.m_nValueBytes == 2 ? WritePacked<TPackedWriter16, TPackedReader16K16, std::uint16_t>(reg, path, flags, sum)
                              : WritePacked<TPackedWriter8, TPackedReader16K8, std::uint8_t>(reg, path, flags, sum));
  // Its loader checks it by its bytes, the verification by its values too.
  TCheckRecord record{reg.m_sLetters, TDataForm::PackedLzw, reg.GetEntryCount(), ok ? sum.Value() : 0};
  record.m_bHasFileChecksum = true;
  // The file checksum can be taken only once the file is complete, and it must be in the record
  // before that is written.
  ok = ok && ChecksumOfFile(path, record.m_nFileChecksum) && WriteCheckRecord(path, record);
  if (!ok) error = "Cannot write " + path;
  return ok;
}

bool WriteBucketCopy(const TGlobalRegister& reg, const std::string& path, std::FILE* dataFile) {
  std::uint64_t checksum = 0;
  // The order of the && chain matters: the read-back in the second call sets checksum, and the
  // record built in the third call carries it.
  return RemoveCheckRecord(path) &&
         WriteLz4eBucketFile(path, dataFile, reg.GetEntryCount(), PackedCopyFlags(reg), LZ4E_BUCKET_SIZE, &checksum) &&
         WriteCheckRecord(path, {reg.m_sLetters, TDataForm::BucketCopy, reg.GetEntryCount(), checksum});
}

// The file is a header, a table with one 8-byte offset per bucket, and then the encoded buckets
// without their block headers. Buckets are encoded one at a time, so the data file need not fit in
// memory. The count must match the data file, as a short read fails the copy.
bool WriteLz4eBucketFile(const std::string& path, std::FILE* dataFile, std::uint64_t count, std::uint16_t flags,
                         std::uint64_t bucketSize, std::uint64_t* checksum) {
  if (dataFile == nullptr || bucketSize == 0 || bucketSize > LZ4E_BUCKET_SIZE) return false;
  // The whole data: count elements of the flags' element size.
  const std::uint64_t bytes = count * ((flags & PACKED_FLAG_TWO_BYTES) != 0 ? 2 : 1);
  // Rounds up: 10 bytes in buckets of 4 give 2 + 1 = 3 buckets, holding 4, 4 and 2 bytes.
  const std::uint64_t buckets = bytes / bucketSize + (bytes % bucketSize != 0 ? 1 : 0);
  const std::uint64_t tableEnd = PACKED_HEADER_SIZE + 8 * buckets;
  TTempFileBeside out(path);
  // Zeros hold the place of the header and table, whose contents are known only after the last
  // bucket has been encoded.
  if (!out.IsOpen() || !out.Write(std::string(static_cast<std::size_t>(tableEnd), '\0'))) return false;
  std::vector<std::uint8_t> head(static_cast<std::size_t>(tableEnd), 0);
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min(bytes, bucketSize)));
  std::uint8_t* block = nullptr;
  std::uint64_t capacity = 0;
  std::uint64_t written = 0;
  bool ok = true;
  std::rewind(dataFile);
  for (std::uint64_t b = 0, done = 0; ok && b < buckets; ++b) {
    const std::uint64_t n = std::min(bytes - done, bucketSize);
    // length takes the buffer's capacity into the encoder and brings the block's length back, so
    // the capacity has to be kept in a variable of its own.
    std::uint64_t length = capacity;
    // A block no longer than its header has no body, and the subtraction below needs length to be
    // above the header size.
    ok = std::fread(chunk.data(), 1, n, dataFile) == n && LZ4eEncodeBucket(chunk.data(), n, &block, &length) &&
         length > LZ4_BLOCK_HEADER_SIZE;
    if (!ok) break;
    // The maximum is kept because the last bucket may be shorter, and its smaller figure must not
    // understate the buffer that is reused.
    capacity = std::max(capacity, LZ4WorkingCapacity(n));
    const std::string_view body(reinterpret_cast<const char*>(block) + LZ4_BLOCK_HEADER_SIZE,
                                length - LZ4_BLOCK_HEADER_SIZE);
    // Offsets count from the start of the file, so the first bucket's is tableEnd.
    WriteLE64(&head[PACKED_HEADER_SIZE + 8 * b], tableEnd + written);
    ok = out.Write(body);
    written += body.size();
    done += n;
    WriteProgress(path, b, done, bytes, PACKED_HEADER_SIZE + written);
  }
  std::free(block);
  if (!ok) return false;
  // With 3 buckets the table takes 24 bytes, so this word is 24 less than the file's length. The
  // reader adds the table back when it checks the size.
  WriteLE64(head.data(), PACKED_HEADER_SIZE + written);
  WriteLE64(head.data() + 8, count);
  WriteLE64(head.data() + 16, bucketSize);
  head[24] = static_cast<std::uint8_t>(flags);
  head[25] = static_cast<std::uint8_t>(flags >> 8);
  std::memcpy(&head[28], LZ4_EXTENDED_TAG, 4);
  // The header goes in before Sync, and Sync comes before the file takes its final name, so that
  // the name does not come to stand for a file with a blank table.
  if (!WriteFileAt(out.Descriptor(), head.data(), head.size(), 0) || !out.Sync() || !out.ReplaceTarget()) return false;

  // Read the copy back and compare it with the data file.
  std::rewind(dataFile);
  std::string why;
  TValueChecksum sum;
  // The reader hands buckets over in order, so the rewound data file can be read alongside it.
  // chunk is large enough, as no bucket decodes to more than the smaller of bytes and bucketSize.
  const bool same = ReadLz4eBucketFile(
      path,
      [&](std::uint64_t, const std::uint8_t* decoded, std::uint64_t length) {
        sum.Add(decoded, static_cast<std::size_t>(length));
        return std::fread(chunk.data(), 1, length, dataFile) == length &&
               std::memcmp(chunk.data(), decoded, length) == 0;
      },
      why);
  if (same && checksum != nullptr) *checksum = sum.Value();
  return same;
}

// Loads the whole file, checks its header and table, then decodes the buckets in order and passes
// them to the sink. A sink that returns false ends the reading. The decoded bytes are freed after
// the sink returns, so it must copy what it wants to keep. On failure, why holds the reason.
bool ReadLz4eBucketFile(const std::string& path, const TBucketSink& sink, std::string& why) {
  std::vector<std::uint8_t> file;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      why = "cannot be opened";
      return false;
    }
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (file.size() < PACKED_HEADER_SIZE || std::memcmp(&file[28], LZ4_EXTENDED_TAG, 4) != 0) {
    why = "no LZ4e bucket copy";
    return false;
  }
  const std::uint64_t count = ReadLE64(&file[8]);
  const std::uint64_t bucketSize = ReadLE64(&file[16]);
  const std::uint16_t flags = static_cast<std::uint16_t>(file[24] | (file[25] << 8));
  // The limit on count keeps the arithmetic below from overflowing: at most 2^49 bytes, and even
  // with buckets of one byte a table of 2^52 bytes.
  if (bucketSize == 0 || bucketSize > LZ4E_BUCKET_SIZE || count > (std::uint64_t{1} << 48)) {
    why = "bucket size " + std::to_string(bucketSize);
    return false;
  }
  const std::uint64_t bytes = count * ((flags & PACKED_FLAG_TWO_BYTES) != 0 ? 2 : 1);
  const std::uint64_t buckets = bytes / bucketSize + (bytes % bucketSize != 0 ? 1 : 0);
  const std::uint64_t tableEnd = PACKED_HEADER_SIZE + 8 * buckets;
  // The size word leaves out the offset table.
  if (tableEnd > file.size() || ReadLE64(&file[0]) + 8 * buckets != file.size()) {
    why = "its header does not fit its " + std::to_string(file.size()) + " bytes";
    return false;
  }
  std::vector<std::uint8_t> block;
  for (std::uint64_t b = 0; b < buckets; ++b) {
    const std::uint64_t from = ReadLE64(&file[PACKED_HEADER_SIZE + 8 * b]);
    // The table stores starts only: a bucket ends where the next one begins, and the last one ends
    // with the file.
    const std::uint64_t to = b + 1 < buckets ? ReadLE64(&file[PACKED_HEADER_SIZE + 8 * (b + 1)]) : file.size();
    const std::uint64_t n = std::min(bytes - b * bucketSize, bucketSize);
    // The offsets come from the file, so they are checked before they are used to copy. The last
    // test keeps the rebuilt block's length, header included, within its 32-bit field.
    if (from < tableEnd || to < from || to > file.size() || to - from > 0xFFFFFFFFull - LZ4_BLOCK_HEADER_SIZE) {
      why = "bucket " + std::to_string(b) + " lies outside the file";
      return false;
    }
    // Each bucket is an "LZ4e" block without its header: give it one back.
    block.assign(LZ4_BLOCK_HEADER_SIZE, 0);
    std::memcpy(block.data(), LZ4_EXTENDED_TAG, 4);
    // The first field is the decoded size, which the file does not store per bucket: it follows
    // from the bucket's index. The second is the length of the block with its header.
    WriteLE32(&block[LZ4_BLOCK_SIZE_OFFSET], static_cast<std::uint32_t>(n));
    WriteLE32(&block[LZ4_BLOCK_LENGTH_OFFSET], static_cast<std::uint32_t>(LZ4_BLOCK_HEADER_SIZE + (to - from)));
    block.insert(block.end(), file.begin() + static_cast<std::ptrdiff_t>(from),
                 file.begin() + static_cast<std::ptrdiff_t>(to));
    std::uint64_t size = 0;
    const TMallocBytes decoded = Decode(block.data(), block.size(), size);
    if (decoded == nullptr || size != n) {
      why = "bucket " + std::to_string(b) + " does not decode";
      return false;
    }
    if (!sink(b, decoded.get(), size)) {
      why = "bucket " + std::to_string(b) + " differs";
      return false;
    }
  }
  return true;
}

// "Qr" and "Qr.LZ4" both give "Qr.packed.lzw" when lzw is set. The search for ".LZ4" is
// case-sensitive, and the cut is made at the last dot of the name.
std::string GetPackedCopyName(const std::string& name, bool lzw) {
  const char* ending = lzw ? ".packed.lzw" : ".packed.lz4";
  if (name.find(".LZ4") != std::string::npos) return name.substr(0, name.rfind('.')) + ending;
  return name + ending;
}

namespace {

// Run lengths 2 to 128 map to 0x7E + 2 = 0x80 up to 0x7E + 128 = 0xFE. The bytes 0x00 to 0x7F and
// 0xFF are left to stand for values.
constexpr std::uint8_t kFirstRunByte = 0x80;
constexpr std::uint8_t kLastRunByte = 0xFE;
constexpr std::uint8_t kRunBase = 0x7E;  // run byte = kRunBase + run length
constexpr std::uint64_t kLongestRun = 128;
// The head holds the image's size and its number of blocks, 4 bytes each; the table of block
// offsets follows.
constexpr std::uint64_t kImageHead = 8;

bool IsRunByte(std::uint8_t b) { return b >= kFirstRunByte && b <= kLastRunByte; }

// Does no bounds check: the caller makes sure that four bytes lie at this position.
std::uint32_t ReadLE32At(const std::vector<std::uint8_t>& bytes, std::uint64_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void WriteLE32At(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

// Writes each run as its value, followed by a run byte when it is 2 or longer: 5, 5, 5, 7 becomes
// 05 81 07, as 0x7E + 3 = 0x81. A value that looks like a run byte cannot be told from one, so it
// makes the encoding fail. On false the image may be partly filled.
bool EncodeSimplePackedImage(const std::uint8_t* values, std::uint64_t count, std::vector<std::uint8_t>& image) {
  const std::uint64_t blocks = (count + SIMPLE_COPY_BLOCK - 1) / SIMPLE_COPY_BLOCK;
  const std::uint64_t codesAt = kImageHead + 4 * blocks;
  image.assign(static_cast<std::size_t>(codesAt), 0);
  image.reserve(static_cast<std::size_t>(codesAt + count / 2));
  for (std::uint64_t s = 0; s < count; ++s) {
    const std::uint8_t v = values[s];
    if (IsRunByte(v)) return false;
    image.push_back(v);
    // The last index of the block that s lies in. Runs stop there, so decoding can begin at any
    // block without knowing the one before.
    const std::uint64_t blockEnd = s / SIMPLE_COPY_BLOCK * SIMPLE_COPY_BLOCK + SIMPLE_COPY_BLOCK - 1;
    std::uint64_t n = 1;
    // A run over 128 is split: 130 equal values within one block become the value, 0xFE, the value
    // again and 0x80.
    while (s + 1 < count && values[s + 1] == v && n < kLongestRun && s < blockEnd) {
      ++n;
      ++s;
    }
    if (n >= 2) image.push_back(static_cast<std::uint8_t>(kRunBase + n));
    // The entry for the next block is set as this one ends, relative to the first code byte. The
    // first block's entry stays at the 0 it was filled with, and the last block has no successor
    // to record.
    if (s == blockEnd && s + 1 < count)
      WriteLE32At(image, kImageHead + 4 * ((s + 1) / SIMPLE_COPY_BLOCK), image.size() - codesAt);
  }
  // The size and the offsets are stored in 32 bits, so a larger image cannot be described.
  if (image.size() > 0xFFFFFFFFu) return false;
  WriteLE32At(image, 0, image.size());
  WriteLE32At(image, 4, blocks);
  return true;
}

// Accepts only an image that fits count exactly. On false, values may hold the part decoded so
// far.
bool DecodeSimplePackedImage(const std::vector<std::uint8_t>& image, std::uint64_t count,
                             std::vector<std::uint8_t>& values) {
  if (image.size() < kImageHead || ReadLE32At(image, 0) != image.size()) return false;
  const std::uint64_t blocks = ReadLE32At(image, 4);
  // The table's length is checked here, before the loop reads entries from it.
  if (blocks != (count + SIMPLE_COPY_BLOCK - 1) / SIMPLE_COPY_BLOCK || image.size() < kImageHead + 4 * blocks)
    return false;
  const std::uint64_t codesAt = kImageHead + 4 * blocks;
  values.clear();
  values.reserve(static_cast<std::size_t>(count));
  std::uint64_t at = codesAt;
  for (std::uint64_t b = 0; b < blocks; ++b) {
    // Blocks must follow one another without gaps, so the stored offset has to equal the position
    // reached by decoding.
    if (ReadLE32At(image, kImageHead + 4 * b) != at - codesAt) return false;
    const std::uint64_t end = std::min(count, (b + 1) * SIMPLE_COPY_BLOCK);
    while (values.size() < end) {
      // A run byte is valid only after a value, so one found here means a damaged image.
      if (at >= image.size() || IsRunByte(image[at])) return false;
      const std::uint8_t v = image[at++];
      std::uint64_t n = 1;
      if (at < image.size() && IsRunByte(image[at])) n = image[at++] - kRunBase;
      // A run that crosses the block's end would break the rule that blocks decode on their own.
      if (values.size() + n > end) return false;
      values.insert(values.end(), static_cast<std::size_t>(n), v);
    }
  }
  // Bytes left over after the last value make the image invalid.
  return at == image.size();
}

bool WriteSimplePackedCopy(const std::vector<std::uint8_t>& image, const std::uint8_t* values, std::uint64_t count,
                           const std::string& path) {
  // The block decodes back to the image (WriteLz4eFile checks that), and
  // the image must give back the values; a copy that does not goes.
  std::vector<std::uint8_t> back;
  const bool ok = WriteLz4eFile(image.data(), image.size(), path) && DecodeSimplePackedImage(image, count, back) &&
                  back.size() == count && std::memcmp(back.data(), values, count) == 0;
  if (!ok) std::remove(path.c_str());
  return ok;
}

// Takes one-byte values that are fully in memory, and the image must have been encoded from those
// same values. The record's checksum covers the plain values and not the image, so it does not
// depend on how they were packed.
bool WriteRecordedSimpleCopy(const std::vector<std::uint8_t>& image, const TGlobalRegister& reg,
                             const std::string& path) {
  const std::uint64_t count = reg.GetEntryCount();
  if (reg.m_nValueBytes != 1 || reg.m_aData.size() != count) return false;
  const TCheckRecord record{reg.m_sLetters, TDataForm::SimpleCopy, count, ChecksumOfBytes(reg.m_aData.data(), count)};
  return RemoveCheckRecord(path) && WriteSimplePackedCopy(image, reg.m_aData.data(), count, path) &&
         WriteCheckRecord(path, record);
}
