#include "precalc/lz4_sequence_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "precalc/codec_error.h"
#include "precalc/lz4_block_format.h"

namespace {

constexpr std::uint64_t EXTENSION_STEP = 255;

// Bytes of a length extension that carries value: 255s and a last byte below 255.
std::size_t ExtensionSize(std::uint64_t value) { return static_cast<std::size_t>(value / EXTENSION_STEP + 1); }

std::uint8_t* WriteExtension(std::uint8_t* p, std::uint64_t value) {
  const std::uint64_t full = value / EXTENSION_STEP;
  std::memset(p, 0xFF, static_cast<std::size_t>(full));
  p += full;
  *p++ = static_cast<std::uint8_t>(value % EXTENSION_STEP);
  return p;
}

std::size_t LiteralPartSize(std::uint64_t literalCount) {
  return static_cast<std::size_t>(1 + literalCount) +
         (literalCount >= LZ4_RUN_NIBBLE ? ExtensionSize(literalCount - LZ4_RUN_NIBBLE) : 0);
}

// Token, literal-length extension and the literals; returns the end.
std::uint8_t* WriteLiteralPart(std::uint8_t* p, std::uint64_t literalCount, std::uint64_t matchLength,
                               const std::uint8_t* literals) {
  const std::uint64_t literalNibble = std::min<std::uint64_t>(literalCount, LZ4_RUN_NIBBLE);
  const std::uint64_t matchNibble =
      matchLength == 0 ? 0 : (matchLength >= LZ4_LONG_MATCH ? LZ4_RUN_NIBBLE : matchLength - LZ4_MIN_MATCH);
  *p++ = static_cast<std::uint8_t>((literalNibble << 4) + matchNibble);
  if (literalCount >= LZ4_RUN_NIBBLE) p = WriteExtension(p, literalCount - LZ4_RUN_NIBBLE);
  if (literalCount != 0) std::memcpy(p, literals, static_cast<std::size_t>(literalCount));
  return p + literalCount;
}

void CheckRoom(const std::uint8_t* destination, const std::uint8_t* destinationEnd, std::size_t size) {
  if (destinationEnd < destination || static_cast<std::size_t>(destinationEnd - destination) < size)
    throw TCodecError("LZ4 output buffer too small");
}

void CheckMatch(std::uint64_t matchLength, std::uint64_t offset, std::uint64_t maxOffset) {
  assert(matchLength == 0 || (matchLength >= LZ4_MIN_MATCH && offset >= 1 && offset <= maxOffset));
  (void)matchLength, (void)offset, (void)maxOffset;
}

}  // namespace

std::size_t LZ4SequenceSize(std::uint64_t literalCount, std::uint64_t matchLength) {
  std::size_t size = LiteralPartSize(literalCount);
  if (matchLength != 0) {
    size += 2;
    if (matchLength >= LZ4_LONG_MATCH) size += ExtensionSize(matchLength - LZ4_LONG_MATCH);
  }
  return size;
}

std::size_t LZ4eSequenceSize(std::uint64_t literalCount, std::uint64_t matchLength, std::uint64_t offset) {
  std::size_t size = LiteralPartSize(literalCount);
  if (matchLength != 0) {
    size += offset >= LZ4_SHORT_OFFSET_LIMIT ? 3 : 2;
    if (matchLength >= LZ4_LONG_MATCH) {
      size += 1;
      if (matchLength - LZ4_LONG_MATCH >= LZ4E_COUNT7_MAX)
        size += ExtensionSize(matchLength - LZ4_LONG_MATCH - LZ4E_COUNT7_MAX);
    }
  }
  return size;
}

std::size_t WriteLZ4Sequence(std::uint8_t* destination, const std::uint8_t* destinationEnd, std::uint64_t literalCount,
                             std::uint64_t matchLength, const std::uint8_t* literals, std::uint64_t offset) {
  CheckMatch(matchLength, offset, LZ4_SHORT_OFFSET_LIMIT - 1);
  CheckRoom(destination, destinationEnd, LZ4SequenceSize(literalCount, matchLength));
  std::uint8_t* p = WriteLiteralPart(destination, literalCount, matchLength, literals);
  if (matchLength != 0) {
    *p++ = static_cast<std::uint8_t>(offset);
    *p++ = static_cast<std::uint8_t>(offset >> 8);
    if (matchLength >= LZ4_LONG_MATCH) p = WriteExtension(p, matchLength - LZ4_LONG_MATCH);
  }
  return static_cast<std::size_t>(p - destination);
}

std::size_t WriteLZ4eSequence(std::uint8_t* destination, const std::uint8_t* destinationEnd, std::uint64_t literalCount,
                              std::uint64_t matchLength, const std::uint8_t* literals, std::uint64_t offset) {
  CheckMatch(matchLength, offset, (1u << 24) - 1);
  assert(matchLength == 0 || offset < LZ4_SHORT_OFFSET_LIMIT || matchLength >= LZ4_LONG_MATCH);
  CheckRoom(destination, destinationEnd, LZ4eSequenceSize(literalCount, matchLength, offset));
  std::uint8_t* p = WriteLiteralPart(destination, literalCount, matchLength, literals);
  if (matchLength != 0) {
    const bool wide = offset >= LZ4_SHORT_OFFSET_LIMIT;
    if (matchLength >= LZ4_LONG_MATCH) {
      const std::uint64_t rest = matchLength - LZ4_LONG_MATCH;
      *p++ =
          static_cast<std::uint8_t>(std::min<std::uint64_t>(rest, LZ4E_COUNT7_MAX) | (wide ? LZ4E_WIDE_OFFSET_BIT : 0));
      if (rest >= LZ4E_COUNT7_MAX) p = WriteExtension(p, rest - LZ4E_COUNT7_MAX);
    }
    *p++ = static_cast<std::uint8_t>(offset);
    *p++ = static_cast<std::uint8_t>(offset >> 8);
    if (wide) *p++ = static_cast<std::uint8_t>(offset >> 16);
  }
  return static_cast<std::size_t>(p - destination);
}
