#pragma once
// The dictionary of the LZW block code of the packed buffers: strings of
// elements (symbols) by code, with a fixed capacity per block size. The
// coder keeps the offset array sorted by string (each entry carries its own
// code); the decoder indexes it by code. The initial dictionaries are built
// so that both orders coincide, so one array serves both.
//
// An entry in the area: its length, its code, then its symbols. With byte
// symbols the length takes one byte and the code two (little-endian); with
// 16-bit symbols each takes one unit.

#include <array>
#include <cstdint>

template <class TElement, std::uint32_t BlockSize>
struct TLzwDictionary {
  static_assert(sizeof(TElement) == 1 || sizeof(TElement) == 2);
  static_assert(BlockSize == 8192 || BlockSize == 16384);
  static constexpr std::uint32_t kMaxCodes = BlockSize / 4;  // 2048 or 4096
  static constexpr std::uint32_t kAreaUnits = BlockSize * 4;
  static constexpr std::uint32_t kHead = sizeof(TElement) == 1 ? 3 : 2;
  // A byte entry's length lives in one byte.
  static constexpr std::uint32_t kMaxLength = sizeof(TElement) == 1 ? 255 : kAreaUnits;
  // The width of every code once the dictionary is full.
  static constexpr std::uint32_t kFullWidth = BlockSize == 8192 ? 12 : 13;
  static constexpr TElement kFill = static_cast<TElement>(~TElement{0});

  std::uint32_t m_nCount = 0;      // entries, also the code of the next one
  std::uint32_t m_nUsed = 0;       // area units in use
  std::uint32_t m_nWidth = 0;      // bits of the next code: the bit length of m_nCount
  std::uint32_t m_nThreshold = 1;  // 2 ^ m_nWidth
  std::array<std::uint32_t, kMaxCodes> m_anOffsets{};
  std::array<TElement, kAreaUnits> m_aArea{};

  // Whether an entry of this length may still be added; the bound keeps one
  // unit free after the new entry with its head.
  bool CanAdd(std::uint32_t length) const {
    return m_nCount < kMaxCodes && length <= kMaxLength && m_nUsed + length < kAreaUnits - kHead;
  }
  std::uint32_t LengthAt(std::uint32_t at) const { return m_aArea[at]; }
  std::uint32_t CodeAt(std::uint32_t at) const {
    if constexpr (sizeof(TElement) == 1) return m_aArea[at + 1] | (static_cast<std::uint32_t>(m_aArea[at + 2]) << 8);
    return m_aArea[at + 1];
  }
  const TElement* SymbolsAt(std::uint32_t at) const { return &m_aArea[at + kHead]; }

  // Appends the string of `length` symbols (`head` symbols from `from`, then
  // `last` when length exceeds them) as the entry of code m_nCount; returns
  // its place in the area. The caller has checked CanAdd and records the
  // place in the offset array, then calls Grow.
  std::uint32_t Append(const TElement* from, std::uint32_t head, std::uint32_t length, TElement last) {
    const std::uint32_t at = m_nUsed;
    m_aArea[at] = static_cast<TElement>(length);
    if constexpr (sizeof(TElement) == 1) {
      m_aArea[at + 1] = static_cast<TElement>(m_nCount & 0xFF);
      m_aArea[at + 2] = static_cast<TElement>(m_nCount >> 8);
    } else {
      m_aArea[at + 1] = static_cast<TElement>(m_nCount);
    }
    TElement* to = &m_aArea[at + kHead];
    for (std::uint32_t i = 0; i < head && i < length; ++i) to[i] = from[i];
    if (length > head) to[head] = last;
    m_nUsed += kHead + length;
    return at;
  }
  // Empty, as built from nothing: count 0, width 0, threshold 1.
  void Clear() {
    m_nCount = 0;
    m_nUsed = 0;
    m_nWidth = 0;
    m_nThreshold = 1;
  }
  void Grow() {
    ++m_nCount;
    if (m_nCount == m_nThreshold) {
      ++m_nWidth;
      m_nThreshold <<= 1;
    }
  }
  // Appends a whole entry in code order (initial dictionaries).
  void AddInitial(const TElement* symbols, std::uint32_t length) {
    m_anOffsets[m_nCount] = Append(symbols, length, length, TElement{});
    Grow();
  }
  // Makes this an exact copy of the initial dictionary, copying only what
  // it uses.
  void ResetFrom(const TLzwDictionary& initial) {
    m_nCount = initial.m_nCount;
    m_nUsed = initial.m_nUsed;
    m_nWidth = initial.m_nWidth;
    m_nThreshold = initial.m_nThreshold;
    for (std::uint32_t i = 0; i < m_nCount; ++i) m_anOffsets[i] = initial.m_anOffsets[i];
    for (std::uint32_t i = 0; i < m_nUsed; ++i) m_aArea[i] = initial.m_aArea[i];
  }
};

// Single symbols 0 .. lastSymbol, code = symbol (255 for bytes, 1023 for
// 16-bit symbols).
template <class TElement, std::uint32_t BlockSize>
void InitPlainDictionary(TLzwDictionary<TElement, BlockSize>& d, std::uint32_t lastSymbol) {
  d.Clear();
  for (std::uint32_t v = 0; v <= lastSymbol; ++v) {
    const TElement s = static_cast<TElement>(v);
    d.AddInitial(&s, 1);
  }
}

// Seeded with strings frequent in mate data: each small value 1..20
// followed by the fill value F (no data), and runs of F. Bytes: (v) with
// (v, F) after it for v = 1..20, then runs of 2..128 F. 16-bit symbols:
// runs of 1..128 F first (F sorts before every value), then the values
// 0..1023 each with (v, F) after it for v = 1..20.
template <class TElement, std::uint32_t BlockSize>
void InitSeededDictionary(TLzwDictionary<TElement, BlockSize>& d) {
  using D = TLzwDictionary<TElement, BlockSize>;
  constexpr std::uint32_t kRun = 128;
  constexpr std::uint32_t kPaired = 20;
  d.Clear();
  std::array<TElement, kRun> run;
  run.fill(D::kFill);
  const auto values = [&](std::uint32_t last) {
    for (std::uint32_t v = 0; v <= last; ++v) {
      const TElement pair[2] = {static_cast<TElement>(v), D::kFill};
      d.AddInitial(pair, 1);
      if (v >= 1 && v <= kPaired) d.AddInitial(pair, 2);
    }
  };
  if constexpr (sizeof(TElement) == 1) {
    values(255);
    for (std::uint32_t n = 2; n <= kRun; ++n) d.AddInitial(run.data(), n);
  } else {
    for (std::uint32_t n = 1; n <= kRun; ++n) d.AddInitial(run.data(), n);
    values(1023);
  }
}
