#include "precalc/lzw_block_coder.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes compare unsigned. 16-bit symbols compare by the sign of their
// difference, so that the fill value 65535 sorts before 0 and 0..1023 keep
// their order.
template <class TElement>
int CompareSymbols(TElement a, TElement b) {
  if constexpr (sizeof(TElement) == 1) {
    return static_cast<int>(a) - static_cast<int>(b);
  } else {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b));
  }
}

template <class TElement>
int CompareStrings(const TElement* a, std::uint32_t la, const TElement* b, std::uint32_t lb) {
  const std::uint32_t n = std::min(la, lb);
  for (std::uint32_t i = 0; i < n; ++i)
    if (const int c = CompareSymbols(a[i], b[i]); c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

void WriteBits(std::uint8_t* out, std::uint64_t bit, std::uint32_t code, std::uint32_t width) {
  while (width > 0) {
    const std::uint32_t shift = static_cast<std::uint32_t>(bit & 7);
    const std::uint32_t take = std::min(8 - shift, width);
    out[bit >> 3] |= static_cast<std::uint8_t>((code & ((1u << take) - 1)) << shift);
    code >>= take;
    bit += take;
    width -= take;
  }
}

std::uint32_t ReadBits(const std::uint8_t* in, std::uint64_t bit, std::uint32_t width) {
  std::uint32_t code = 0;
  std::uint32_t done = 0;
  while (done < width) {
    const std::uint32_t shift = static_cast<std::uint32_t>(bit & 7);
    const std::uint32_t take = std::min(8 - shift, width - done);
    code |= ((static_cast<std::uint32_t>(in[bit >> 3]) >> shift) & ((1u << take) - 1)) << done;
    bit += take;
    done += take;
  }
  return code;
}

}  // namespace

template <class TElement, std::uint32_t BlockSize>
bool LzwFindString(const TLzwDictionary<TElement, BlockSize>& d, const TElement* symbols, std::uint32_t length,
                   std::uint32_t& place) {
  std::uint32_t lo = 0, hi = d.m_nCount;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    const std::uint32_t at = d.m_anOffsets[mid];
    const int c = CompareStrings(d.SymbolsAt(at), d.LengthAt(at), symbols, length);
    if (c == 0) {
      place = mid;
      return true;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  place = lo;
  return false;
}

template <class TElement, std::uint32_t BlockSize>
std::uint64_t LzwEncodeBlock(TLzwDictionary<TElement, BlockSize>& work,
                             const TLzwDictionary<TElement, BlockSize>& initial, std::uint8_t* output,
                             std::uint64_t capacity, const TElement* source, std::uint64_t count) {
  constexpr std::uint32_t kNone = ~0u;
  constexpr std::uint64_t kMaxBits = 0xFFFFFFFEull;
  work.ResetFrom(initial);
  const std::uint64_t bitCapacity = std::min(capacity * 8, kMaxBits);
  std::uint64_t position = 0, bit = 0;
  std::uint32_t length = 1, match = kNone;
  const auto emit = [&]() {
    if (match == kNone || bit + work.m_nWidth > bitCapacity) return false;
    WriteBits(output, bit, match, work.m_nWidth);
    bit += work.m_nWidth;
    return true;
  };
  while (position + length <= count) {
    std::uint32_t place = 0;
    if (LzwFindString(work, source + position, length, place)) {
      match = work.CodeAt(work.m_anOffsets[place]);
      ++length;
      continue;
    }
    // The code is written with the width current before this step's entry.
    if (!emit()) return 0;
    if (work.CanAdd(length)) {
      const std::uint32_t at = work.Append(source + position, length, length, TElement{});
      std::memmove(&work.m_anOffsets[place + 1], &work.m_anOffsets[place],
                   (work.m_nCount - place) * sizeof(std::uint32_t));
      work.m_anOffsets[place] = at;
      work.Grow();
    }
    position += length - 1;
    length = 1;
    match = kNone;
  }
  if (count == 0 || !emit()) return 0;
  return (bit + 7) / 8;
}

template <class TElement, std::uint32_t BlockSize>
std::int64_t LzwDecodeBlock(TLzwDictionary<TElement, BlockSize>& work,
                            const TLzwDictionary<TElement, BlockSize>& initial, TElement* output,
                            std::uint64_t outputCapacity, const std::uint8_t* input, std::uint64_t inputLength,
                            std::uint64_t wanted) {
  work.ResetFrom(initial);
  const std::uint64_t bits = inputLength * 8;
  std::uint64_t produced = 0, bit = 0;
  bool hasPrevious = false;
  std::uint32_t previousAt = 0, previousLength = 0;
  while (produced < wanted) {
    // The entry of the previous code is added once this code is read; the
    // coder wrote this code with the width that entry brings.
    const bool adds = hasPrevious && work.CanAdd(previousLength + 1);
    const std::uint32_t width = work.m_nWidth + (adds && work.m_nCount + 1 == work.m_nThreshold ? 1 : 0);
    if (width == 0 || bit + width > bits) return -1;
    const std::uint32_t code = ReadBits(input, bit, width);
    if (code >= work.m_nCount + (adds ? 1 : 0)) return -1;
    if (adds) {
      // A code equal to the entry count names the string being defined: the
      // previous string followed by its own first symbol.
      const TElement first =
          code < work.m_nCount ? work.SymbolsAt(work.m_anOffsets[code])[0] : work.SymbolsAt(previousAt)[0];
      const std::uint32_t at = work.Append(work.SymbolsAt(previousAt), previousLength, previousLength + 1, first);
      work.m_anOffsets[work.m_nCount] = at;
      work.Grow();
    }
    const std::uint32_t at = work.m_anOffsets[code];
    const std::uint32_t length = work.LengthAt(at);
    if (length == 0 || produced + length > outputCapacity) return -1;
    std::copy_n(work.SymbolsAt(at), length, output + produced);
    produced += length;
    bit += width;
    hasPrevious = true;
    previousAt = at;
    previousLength = length;
  }
  return static_cast<std::int64_t>(produced);
}

#define TESSARINE_LZW_INSTANCE(T, B)                                                                                \
  template bool LzwFindString<T, B>(const TLzwDictionary<T, B>&, const T*, std::uint32_t, std::uint32_t&);          \
  template std::uint64_t LzwEncodeBlock<T, B>(TLzwDictionary<T, B>&, const TLzwDictionary<T, B>&, std::uint8_t*,    \
                                              std::uint64_t, const T*, std::uint64_t);                              \
  template std::int64_t LzwDecodeBlock<T, B>(TLzwDictionary<T, B>&, const TLzwDictionary<T, B>&, T*, std::uint64_t, \
                                             const std::uint8_t*, std::uint64_t, std::uint64_t);
TESSARINE_LZW_INSTANCE(std::uint8_t, 8192)
TESSARINE_LZW_INSTANCE(std::uint8_t, 16384)
TESSARINE_LZW_INSTANCE(std::uint16_t, 8192)
TESSARINE_LZW_INSTANCE(std::uint16_t, 16384)
#undef TESSARINE_LZW_INSTANCE
