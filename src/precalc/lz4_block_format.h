#pragma once
// Layout of the compressed blocks and containers: a 16-byte block header
// ("LZ4 " plain sequences, "LZ4e" extended sequences with 3-byte offsets)
// and a 32-byte container header ("lz4 ") followed by complete blocks.
// Every multi-byte field is little-endian.

#include <cstddef>
#include <cstdint>
#include <cstring>

// Block header.
inline constexpr std::size_t LZ4_BLOCK_HEADER_SIZE = 16;
inline constexpr std::size_t LZ4_BLOCK_SIZE_OFFSET = 4;    // uncompressed size
inline constexpr std::size_t LZ4_BLOCK_LENGTH_OFFSET = 8;  // header plus sequences
inline constexpr std::size_t LZ4_BLOCK_SIZE2_OFFSET = 12;  // uncompressed size of the '2' form
inline constexpr char LZ4_PLAIN_TAG[4] = {'L', 'Z', '4', ' '};
inline constexpr char LZ4_EXTENDED_TAG[4] = {'L', 'Z', '4', 'e'};
inline constexpr char LZ4_EXTENDED_TAG_BYTE = 'e';  // fourth tag byte: extended sequences
inline constexpr char LZ4_SIZE2_TAG_BYTE = '2';     // fourth tag byte: size at offset 12

// Container header.
inline constexpr std::size_t LZ4_CONTAINER_HEADER_SIZE = 32;
inline constexpr std::size_t LZ4_CONTAINER_SIZE_OFFSET = 4;    // total uncompressed size
inline constexpr std::size_t LZ4_CONTAINER_BODY_OFFSET = 8;    // sum of the sub-block lengths
inline constexpr std::size_t LZ4_CONTAINER_COUNT_OFFSET = 12;  // number of sub-blocks
inline constexpr char LZ4_CONTAINER_TAG[4] = {'l', 'z', '4', ' '};
inline constexpr char LZ4_EXTENDED_CONTAINER_TAG[4] = {'l', 'z', '4', 'e'};

// Sequences.
inline constexpr std::uint32_t LZ4_MIN_MATCH = 4;
inline constexpr std::uint32_t LZ4_RUN_NIBBLE = 15;                              // "15 or more" in a token nibble
inline constexpr std::uint32_t LZ4_LONG_MATCH = LZ4_MIN_MATCH + LZ4_RUN_NIBBLE;  // 19: match nibble 15
inline constexpr std::uint32_t LZ4E_COUNT7_MAX = 127;                            // bits 0..6 of the extended byte
inline constexpr std::uint8_t LZ4E_WIDE_OFFSET_BIT = 0x80;                       // 3-byte offset follows
inline constexpr std::uint32_t LZ4_SHORT_OFFSET_LIMIT = 65536;                   // offsets below fit 2 bytes
inline constexpr std::uint32_t LZ4_OVERLAP_SAFE_OFFSET = 16;  // below: a match never outruns its offset

// The largest input an encoder accepts and the largest block it writes.
inline constexpr std::uint64_t LZ4_MAX_INPUT = 0xFFFFFFFFull;
inline constexpr std::uint64_t LZ4_MAX_BLOCK = 0xFFFFFFFFull;

// A block's sequences yield at most 255 output bytes per byte they occupy: a
// literal is one byte for one, and every 255 of a match length costs an
// extension byte. A header that claims more is damaged, and the decoder
// refuses it before it allocates anything.
inline constexpr std::uint64_t LZ4_MAX_EXPANSION = 255;

inline std::uint32_t ReadLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void WriteLE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline bool HasTag(const std::uint8_t* p, const char (&tag)[4]) { return std::memcmp(p, tag, 4) == 0; }
