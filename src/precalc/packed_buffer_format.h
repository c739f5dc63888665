#pragma once
// The packed random-access file (".packed.lzw") and its image in memory,
// little-endian:
//   0  u64  total size, header included; bit 63 in a file: the blocks were
//           coded with the plain initial dictionary (clear: the seeded one)
//   8  u64  element count
//  16  u32  block size in elements (8192 or 16384)
//  20  u32  user value
//  24  u16  flags word of the caller (bit 2 two-byte elements, bit 1
//           combination indexing), 26 u16 0, 28 u32 0
//  32  u64 x B  offset of each block from the start, B = ceil(count / block)
// then the blocks; a block ends where the next begins, the last at the
// total size. Every field is checked against the file before it is used.

#include <cstdint>
#include <string>

inline constexpr std::uint64_t PACKED_HEADER_SIZE = 32;
inline constexpr std::uint64_t PACKED_PLAIN_DICTIONARY_BIT = 1ull << 63;
inline constexpr std::uint16_t PACKED_FLAG_COMBINATIONS = 2;
inline constexpr std::uint16_t PACKED_FLAG_TWO_BYTES = 4;

struct TPackedBufferHeader {
  std::uint64_t m_nTotalSize = 0;  // bit 63 cleared
  bool m_bPlainDictionary = false;
  std::uint64_t m_nElementCount = 0;
  std::uint32_t m_nBlockSize = 0;
  std::uint32_t m_nUserValue = 0;
  std::uint16_t m_nFlags = 0;
};

inline std::uint64_t ReadLE64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline void WriteLE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Parses the 32 header bytes; false with the reason when the fields cannot
// be those of a packed file of `fileSize` bytes (total size, a block size
// other than 8192 or 16384, an offset table longer than the file).
bool ParsePackedBufferHeader(const std::uint8_t* bytes, std::uint64_t fileSize, TPackedBufferHeader& header,
                             std::string& why);

// Blocks of a packed buffer of this count and block size.
inline std::uint64_t PackedBlockCount(std::uint64_t count, std::uint32_t blockSize) {
  return count / blockSize + (count % blockSize != 0 ? 1 : 0);
}
