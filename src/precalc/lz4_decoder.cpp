/*
 * Unpacks an LZ4 block, or a container of such blocks, into the caller's buffer or a newly
 * allocated one. LZ4Decode chooses by the tag; both ways end in DecodeBlockInto, which checks the
 * header and lets DecodeSequences rebuild the bytes. Input is read through TSequenceReader, which
 * throws as soon as a read would pass the end. Damaged data is reported by an exception, a failed
 * allocation by the result false.
 */
#include "precalc/lz4_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "precalc/codec_error.h"
#include "precalc/lz4_block_format.h"
#include "precalc/output_buffer.h"

namespace {

// A single block's buffer carries spare bytes, as callers of old expect.
constexpr std::uint64_t BLOCK_SPARE_BYTES = 32;
constexpr std::uint64_t CONTAINER_SPARE_BYTES = 16;

[[noreturn]] void ThrowDamaged() { throw TCodecError(LZ4_DECOMPRESSION_ERROR_TEXT); }

// Bounded reading of the sequences.
class TSequenceReader {
 public:
  TSequenceReader(const std::uint8_t* begin, const std::uint8_t* end) : m_p(begin), m_pEnd(end) {}

  bool AtEnd() const { return m_p == m_pEnd; }
  std::uint64_t Left() const { return static_cast<std::uint64_t>(m_pEnd - m_p); }

  std::uint8_t Byte() {
    if (m_p == m_pEnd) ThrowDamaged();
    return *m_p++;
  }

  // Little-endian unsigned of width bytes.
  std::uint64_t Unsigned(int width) {
    // The wanted width is compared with the bytes left before the pointer moves, so m_p never
    // passes m_pEnd.
    if (Left() < static_cast<std::uint64_t>(width)) ThrowDamaged();
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(m_p[i]) << (8 * i);
    m_p += width;
    return v;
  }

  // Bytes added up to and including the first one below 255.
  std::uint64_t Extension() {
    // The bytes 255, 255, 10 give 520. A length that is an exact multiple of 255 needs a closing 0
    // byte.
    std::uint64_t sum = 0;
    std::uint8_t b;
    do {
      b = Byte();
      sum += b;
    } while (b == 255);
    return sum;
  }

  // Returns a pointer into the input itself, not a copy.
  const std::uint8_t* Take(std::uint64_t n) {
    if (Left() < n) ThrowDamaged();
    const std::uint8_t* p = m_p;
    m_p += n;
    return p;
  }

 private:
  const std::uint8_t* m_p;
  const std::uint8_t* m_pEnd;
};

// Copy a match of length bytes from distance back. A match longer than its
// distance repeats the last distance bytes: copy the pattern in doubling
// pieces, none of which overlaps its source.
void CopyMatch(std::uint8_t* to, std::uint64_t distance, std::uint64_t length) {
  const std::uint8_t* const from = to - distance;
  if (distance >= length) {
    std::memcpy(to, from, length);
    return;
  }
  // The source stays at the start of the pattern while the target advances, so the gap between
  // them doubles: distance 3 and length 10 copy 3, 6 and 1 bytes. A distance of 0 would never
  // finish; DecodeSequences refuses it beforehand.
  while (length != 0) {
    const std::uint64_t piece = std::min(length, static_cast<std::uint64_t>(to - from));
    std::memcpy(to, from, piece);
    to += piece;
    length -= piece;
  }
}

// Decode the sequences into exactly size bytes at out.
template <bool Extended>
void DecodeSequences(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* out, std::uint64_t size) {
  TSequenceReader in(begin, end);
  std::uint64_t produced = 0;
  while (!in.AtEnd()) {
    const std::uint8_t token = in.Byte();
    std::uint64_t literals = token >> 4;
    if (literals == LZ4_RUN_NIBBLE) literals += in.Extension();
    // Since produced never exceeds size, the subtraction cannot wrap around, and comparing this
    // way avoids a sum that might overflow.
    if (literals > size - produced) ThrowDamaged();
    const std::uint8_t* run = in.Take(literals);
    if (literals != 0) std::memcpy(out + produced, run, literals);
    produced += literals;
    // The last sequence consists of literals alone, so input that ends here is a regular end and
    // no offset is read.
    if (in.AtEnd()) break;

    const std::uint64_t nibble = token & 0x0F;
    std::uint64_t length = nibble + LZ4_MIN_MATCH;
    std::uint64_t distance;
    if constexpr (Extended) {
      // In the extended form the length byte comes before the offset, because its top bit sets the
      // offset's width. With nibble 15 and the byte 0x85 the length is 19 + 5 = 24 and the offset
      // takes 3 bytes.
      int width = 2;
      if (nibble == LZ4_RUN_NIBBLE) {
        const std::uint8_t e = in.Byte();
        if (e & LZ4E_WIDE_OFFSET_BIT) width = 3;
        const std::uint64_t count7 = e & LZ4E_COUNT7_MAX;
        length += count7;
        if (count7 == LZ4E_COUNT7_MAX) length += in.Extension();
      }
      distance = in.Unsigned(width);
    } else {
      // The plain form has the offset first and the length extension after it, so these two reads
      // must keep their order.
      distance = in.Unsigned(2);
      if (nibble == LZ4_RUN_NIBBLE) length += in.Extension();
    }
    // A distance beyond produced would reach in front of this block's output. In a container each
    // block counts from its own start, so no match refers to an earlier block.
    if (distance == 0 || distance > produced || length > size - produced) ThrowDamaged();
    CopyMatch(out + produced, distance, length);
    produced += length;
  }
  if (produced != size) ThrowDamaged();
}

// Size declared by a single block, checked against what its sequences can
// possibly produce.
std::uint64_t DeclaredBlockSize(const std::uint8_t* block, std::uint64_t blockLength) {
  // Three tag bytes are compared, as the fourth selects the form of the block.
  if (blockLength < LZ4_BLOCK_HEADER_SIZE || std::memcmp(block, LZ4_PLAIN_TAG, 3) != 0) ThrowDamaged();
  const std::uint64_t size =
      ReadLE32(block + (block[3] == LZ4_SIZE2_TAG_BYTE ? LZ4_BLOCK_SIZE2_OFFSET : LZ4_BLOCK_SIZE_OFFSET));
  // A block of 20 bytes holds 4 bytes of sequences and may declare at most 1020. The length test
  // above keeps the subtraction from wrapping.
  if (size > LZ4_MAX_EXPANSION * (blockLength - LZ4_BLOCK_HEADER_SIZE)) ThrowDamaged();
  return size;
}

// Decode a single block into at most capacity bytes; returns its size.
std::uint64_t DecodeBlockInto(const std::uint8_t* block, std::uint64_t blockLength, std::uint8_t* out,
                              std::uint64_t capacity) {
  const std::uint64_t size = DeclaredBlockSize(block, blockLength);
  if (size > capacity) ThrowDamaged();
  const std::uint8_t* begin = block + LZ4_BLOCK_HEADER_SIZE;
  const std::uint8_t* end = block + blockLength;
  if (block[3] == LZ4_EXTENDED_TAG_BYTE) {
    DecodeSequences<true>(begin, end, out, size);
  } else {
    DecodeSequences<false>(begin, end, out, size);
  }
  return size;
}

bool DecodeSingleBlock(const std::uint8_t* block, std::uint64_t blockLength, std::uint8_t** output,
                       std::uint64_t* outputSize) {
  // For a supplied buffer *outputSize is the capacity on entry and the decoded size on return. If
  // decoding throws, it keeps the old value, though part of the buffer may be overwritten.
  if (*output != nullptr) {
    *outputSize = DecodeBlockInto(block, blockLength, *output, *outputSize);
    return true;
  }
  const std::uint64_t size = DeclaredBlockSize(block, blockLength);
  auto* out = static_cast<std::uint8_t*>(std::malloc(size + BLOCK_SPARE_BYTES));
  if (out == nullptr) return false;
  // The new buffer is not yet in *output, so it has to be freed here before the exception goes on.
  try {
    DecodeBlockInto(block, blockLength, out, size);
  } catch (...) {
    std::free(out);
    throw;
  }
  *output = out;
  *outputSize = size;
  return true;
}

// The sub-blocks one after another, each into the bytes after its predecessor.
void DecodeContainerBody(const std::uint8_t* container, std::uint64_t end, std::uint32_t count, std::uint8_t* out,
                         std::uint64_t total) {
  std::uint64_t at = LZ4_CONTAINER_HEADER_SIZE;
  std::uint64_t produced = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // A whole block header must remain before its length field is read. As length is then held to
    // end - at, the position never passes the end.
    if (end - at < LZ4_BLOCK_HEADER_SIZE) ThrowDamaged();
    const std::uint64_t length = ReadLE32(container + at + LZ4_BLOCK_LENGTH_OFFSET);
    if (length < LZ4_BLOCK_HEADER_SIZE || length > end - at) ThrowDamaged();
    // Each block may fill just what the earlier ones left of total.
    produced += DecodeBlockInto(container + at, length, out + produced, total - produced);
    at += length;
  }
  if (produced != total) ThrowDamaged();
}

bool DecodeContainer(const std::uint8_t* container, std::uint64_t available, std::uint8_t** output,
                     std::uint64_t* outputSize) {
  // A container that fails leaves no output behind, whoever allocated it.
  auto fail = [output, outputSize]() {
    std::free(*output);
    *output = nullptr;
    *outputSize = 0;
  };
  if (available < LZ4_CONTAINER_HEADER_SIZE) {
    fail();
    ThrowDamaged();
  }
  const std::uint64_t total = ReadLE32(container + LZ4_CONTAINER_SIZE_OFFSET);
  const std::uint64_t body = ReadLE32(container + LZ4_CONTAINER_BODY_OFFSET);
  const std::uint32_t count = ReadLE32(container + LZ4_CONTAINER_COUNT_OFFSET);
  // The declared total is bounded by the body length before memory is requested. Bytes after the
  // body are allowed and ignored.
  if (body > available - LZ4_CONTAINER_HEADER_SIZE || total > LZ4_MAX_EXPANSION * body) {
    fail();
    ThrowDamaged();
  }

  const std::uint64_t needed = total + CONTAINER_SPARE_BYTES;
  // Growing may move the buffer, so the new address goes into *output before decoding starts;
  // fail() then frees the live buffer.
  std::uint8_t* out = ProvideOutputBuffer(output, *outputSize, needed);
  if (out == nullptr) return false;
  *output = out;
  *outputSize = total;
  try {
    DecodeContainerBody(container, LZ4_CONTAINER_HEADER_SIZE + body, count, out, total);
  } catch (...) {
    fail();
    throw;
  }
  return true;
}

}  // namespace

bool LZ4Decode(const std::uint8_t* block, std::uint64_t blockLength, std::uint8_t** output, std::uint64_t* outputSize) {
  // The tag comparisons below read four bytes.
  if (block == nullptr || blockLength < 4) ThrowDamaged();
  if (HasTag(block, LZ4_CONTAINER_TAG) || HasTag(block, LZ4_EXTENDED_CONTAINER_TAG))
    return DecodeContainer(block, blockLength, output, outputSize);
  return DecodeSingleBlock(block, blockLength, output, outputSize);
}
