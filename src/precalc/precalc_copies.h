#pragma once
// Writing a class's values in the compressed forms, each checked by reading
// it back before it counts as written, and each followed by its check
// record (check_record.h; the register's writers, not the plain block and
// bucket routines, write it):
// - the ".lz4" data file: the value array (flags byte first) as one "LZ4e"
//   block, which the loader decodes whole;
// - the ".packed.lzw" file of the packed random-access buffer;
// - the LZ4e bucket copy (".packed.lz4"), the whole value array (count x
//   element size bytes) in independently compressed buckets of 16 MiB,
//   written for other readers and never loaded:
//     0 u64 32 + the bucket bytes   8 u64 element count   16 u64 bucket size
//    24 u16 flags (bit 1 combinations, bit 2 two-byte elements)  26 u16 0
//    28 "LZ4e"   32 u64 x B absolute offset of each bucket, then the buckets,
//   each the sequences of an "LZ4e" block without its 16-byte header.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "board/global_register.h"

inline constexpr std::uint64_t LZ4E_BUCKET_SIZE = 16777216;

// Compresses size bytes into one "LZ4e" block written to the file in one
// step; true only when the whole block was written and decodes back to
// the data.
bool WriteLz4eFile(const std::uint8_t* data, std::uint64_t size, const std::string& path);

// The register's values (held as a plain array) in the ".lz4" form.
bool WriteLz4DataFile(const TGlobalRegister& reg, const std::string& path, std::string& error);

// The register's values (a plain array, or the open data file) packed for
// random access, with 16384-element blocks and the plain dictionary.
bool WritePackedDataFile(const TGlobalRegister& reg, const std::string& path, std::string& error);

// The bucket copy of count elements of elementSize bytes read from the open
// data file (from its start). A progress line goes to path + ".log" after
// every bucket. The copy is read back bucket by bucket and compared with
// the data file before true is returned; `checksum`, when given, then
// holds the checksum of the values (register_values.h).
bool WriteLz4eBucketFile(const std::string& path, std::FILE* dataFile, std::uint64_t count, std::uint16_t flags,
                         std::uint64_t bucketSize = LZ4E_BUCKET_SIZE, std::uint64_t* checksum = nullptr);
// The bucket copy of the register's values, read from its open data file,
// with its check record.
bool WriteBucketCopy(const TGlobalRegister& reg, const std::string& path, std::FILE* dataFile);

// Decodes every bucket of a bucket copy and hands it to `sink` in order
// (bucket number, bytes, length); false with the reason for a damaged copy.
using TBucketSink = std::function<bool(std::uint64_t bucket, const std::uint8_t* bytes, std::uint64_t length)>;
bool ReadLz4eBucketFile(const std::string& path, const TBucketSink& sink, std::string& why);

// The flags word of the packed copies of a register.
std::uint16_t PackedCopyFlags(const TGlobalRegister& reg);

// The name of a copy of a data file: name + ".packed.lzw" (lzw) or
// ".packed.lz4"; a name holding ".LZ4" in capitals has the part from its
// last dot replaced instead.
std::string GetPackedCopyName(const std::string& name, bool lzw);

// The simple copy, one-byte values in run-length blocks of 2048 positions,
// little-endian: u32 size of the image, u32 B blocks, u32 x B offsets of
// each block's first code (from the start of the codes), then the codes: a
// value byte (0x00..0x7F, 0xFF), and after it a run byte r (0x80..0xFE)
// when the value holds for r - 126 positions (2 to 128); runs end with
// their block. The image goes to the file as one "LZ4e" block; nothing of
// the program reads it back but the writer's check.
inline constexpr std::uint64_t SIMPLE_COPY_BLOCK = 2048;

// The image of count values; false for a value 0x80..0xFE, which the codes
// cannot hold, or an image beyond 4 GiB.
bool EncodeSimplePackedImage(const std::uint8_t* values, std::uint64_t count, std::vector<std::uint8_t>& image);
// The values of an image; false when it is damaged or does not hold count
// values.
bool DecodeSimplePackedImage(const std::vector<std::uint8_t>& image, std::uint64_t count,
                             std::vector<std::uint8_t>& values);
// Writes the encoded image to path as one "LZ4e" block, read back and
// decoded to the values before true is returned.
bool WriteSimplePackedCopy(const std::vector<std::uint8_t>& image, const std::uint8_t* values, std::uint64_t count,
                           const std::string& path);
// The same for the image of the register's values (a plain array of
// one-byte values), with the copy's check record.
bool WriteRecordedSimpleCopy(const std::vector<std::uint8_t>& image, const TGlobalRegister& reg,
                             const std::string& path);
