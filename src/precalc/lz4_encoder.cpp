#include "precalc/lz4_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "precalc/lz4_block_format.h"
#include "precalc/lz4_match_table.h"
#include "precalc/lz4_sequence_writer.h"
#include "precalc/output_buffer.h"

namespace {

struct TFreeDeleter {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Number of equal bytes from a and b, at most limit: 8 bytes at a time, then
// byte by byte.
std::uint64_t CommonLength(const std::uint8_t* a, const std::uint8_t* b, std::uint64_t limit) {
  std::uint64_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (limit - n >= 8) {
      const std::uint64_t diff = Load64(a + n) ^ Load64(b + n);
      if (diff != 0) return n + static_cast<std::uint64_t>(std::countr_zero(diff)) / 8;
      n += 8;
    }
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

template <bool Extended>
std::size_t WriteSequence(std::uint8_t* destination, const std::uint8_t* destinationEnd, std::uint64_t literalCount,
                          std::uint64_t matchLength, const std::uint8_t* literals, std::uint64_t offset) {
  if constexpr (Extended) {
    return WriteLZ4eSequence(destination, destinationEnd, literalCount, matchLength, literals, offset);
  } else {
    return WriteLZ4Sequence(destination, destinationEnd, literalCount, matchLength, literals, offset);
  }
}

template <bool Extended>
bool EncodeBlock(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                 std::uint64_t* outputLength, bool shrink) {
  constexpr TLZ4MatchLimits limits = Extended ? LZ4_EXTENDED_LIMITS : LZ4_PLAIN_LIMITS;

  // Step 1: refuse an input larger than a block can describe
  if (sourceLength > LZ4_MAX_INPUT) return false;
  // Step 2: an empty match table with the window of this format
  TLZ4MatchTable table(limits);
  // Step 3: an output buffer large enough for the worst case
  const bool callerBuffer = *output != nullptr;
  const std::uint64_t capacity = LZ4WorkingCapacity(sourceLength);
  std::uint8_t* out = ProvideOutputBuffer(output, *outputLength, capacity);
  if (out == nullptr) return false;
  // Our own buffer goes back to the heap if the match table throws.
  std::unique_ptr<std::uint8_t, TFreeDeleter> owned(callerBuffer ? nullptr : out);
  const std::uint8_t* const outEnd = out + capacity;

  // Step 4: the block header, its length left zero until the end
  std::memcpy(out, Extended ? LZ4_EXTENDED_TAG : LZ4_PLAIN_TAG, 4);
  WriteLE32(out + LZ4_BLOCK_SIZE_OFFSET, static_cast<std::uint32_t>(sourceLength));
  std::memset(out + LZ4_BLOCK_LENGTH_OFFSET, 0, LZ4_BLOCK_HEADER_SIZE - LZ4_BLOCK_LENGTH_OFFSET);
  std::uint64_t length = LZ4_BLOCK_HEADER_SIZE;

  // Step 5: walk the input, emitting a sequence at every match. Positions with fewer than 4 bytes left are never
  // entered: they have no bucket, and no later position could match them.
  const std::uint64_t lastEnterable = sourceLength >= LZ4_MIN_MATCH ? sourceLength - LZ4_MIN_MATCH + 1 : 0;
  std::uint64_t anchor = 0, position = 0, nextToEnter = 0, lastPruning = 0;
  while (position < sourceLength) {
    // Step 5.1: enter every position passed since the last round into the match table
    for (const std::uint64_t end = std::min(position, lastEnterable); nextToEnter < end; ++nextToEnter)
      table.Enter(nextToEnter, ReadLE32(source + nextToEnter));
    nextToEnter = position;
    // Step 5.2: drop the positions that fell out of the window, once per pruning interval
    if (position - lastPruning >= limits.m_nPruningInterval) {
      PruneMatchTable(table, position, limits.m_nWindow);
      lastPruning = position;
    }
    // Step 5.3: the last bytes, too few for a match, stay literals
    const std::uint64_t remaining = sourceLength - position;
    if (remaining < LZ4_MIN_MATCH) {
      ++position;
      continue;
    }
    // Step 5.4: find the longest match inside the window among the positions with the same four bytes
    const std::uint32_t here = ReadLE32(source + position);
    const std::vector<std::uint64_t>& bucket = table.m_Buckets[LZ4BucketOf(here)];
    std::uint64_t bestLength = 0, bestDistance = 0;
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
      const std::uint64_t distance = position - *it;
      if (distance >= limits.m_nWindow) break;
      if (distance < LZ4_MIN_MATCH || ReadLE32(source + *it) != here) continue;
      // A short-distance match must not outrun its source: the decoder
      // copies in 16-byte units.
      const std::uint64_t limit = distance < LZ4_OVERLAP_SAFE_OFFSET ? std::min(remaining, distance) : remaining;
      // Only a strictly longer match counts, so a candidate that cannot pass
      // the best length, or differs at that byte, needs no full comparison.
      if (limit <= bestLength || source[*it + bestLength] != source[position + bestLength]) continue;
      const std::uint64_t matched = CommonLength(source + *it, source + position, limit);
      if (matched <= bestLength) continue;
      if (distance >= limits.m_nFarOffset && matched < limits.m_nFarMinMatch) continue;
      bestLength = matched;
      bestDistance = distance;
      if (bestLength == remaining) break;  // nothing older can be strictly longer
    }
    // Step 5.5: a match ends a sequence with the literals before it; without one the position stays a literal
    if (bestLength != 0) {
      length +=
          WriteSequence<Extended>(out + length, outEnd, position - anchor, bestLength, source + anchor, bestDistance);
      position += bestLength;
      anchor = position;
    } else {
      ++position;
    }
  }

  // Step 6: the literals after the last match end the block
  length += WriteSequence<Extended>(out + length, outEnd, sourceLength - anchor, 0, source + anchor, 0);

  // Step 7: a block over the format's limit is given up; otherwise its length goes into the header and the buffer
  // shrinks if asked
  if (length > LZ4_MAX_BLOCK) {
    owned.reset();
    if (callerBuffer) std::free(out);
    *output = nullptr;
    return false;
  }
  WriteLE32(out + LZ4_BLOCK_LENGTH_OFFSET, static_cast<std::uint32_t>(length));
  if (shrink && length < capacity) {
    if (auto* shrunk = static_cast<std::uint8_t*>(std::realloc(out, length))) out = shrunk;
  }
  // Step 8: hand the buffer to the caller
  (void)owned.release();
  *output = out;
  *outputLength = length;
  return true;
}

}  // namespace

std::uint64_t LZ4WorkingCapacity(std::uint64_t sourceLength) {
  // Beyond the header a block exceeds its input by at most 2 bytes plus one
  // extension byte per 255 literals; the margin covers that with room.
  const std::uint64_t bound = LZ4_BLOCK_HEADER_SIZE + sourceLength + sourceLength / 255 + 16;
  return std::max(sourceLength * 105 / 100 + LZ4_BLOCK_HEADER_SIZE, bound);
}

bool LZ4Encode(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
               std::uint64_t* outputLength) {
  return EncodeBlock<false>(source, sourceLength, output, outputLength, true);
}

bool LZ4eEncode(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                std::uint64_t* outputLength) {
  return EncodeBlock<true>(source, sourceLength, output, outputLength, true);
}

bool LZ4eEncodeBucket(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                      std::uint64_t* outputLength) {
  return EncodeBlock<true>(source, sourceLength, output, outputLength, false);
}

bool LZ4EncodeChunk(const std::uint8_t* source, std::uint64_t sourceLength, std::uint8_t** output,
                    std::uint64_t* outputLength, bool extended) {
  return extended ? LZ4eEncode(source, sourceLength, output, outputLength)
                  : LZ4Encode(source, sourceLength, output, outputLength);
}
