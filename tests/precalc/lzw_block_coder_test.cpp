// The LZW block code of the packed buffers: the sizes and codes its
// dictionaries fix, round trips of every configuration on data shaped like
// mate tables, and damaged code that must end the decode without reading or
// writing outside its buffers.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "precalc/lzw_block_coder.h"

namespace {

template <class T, std::uint32_t B>
struct TCoder;
using TByteCoder8K = TCoder<std::uint8_t, 8192>;
using TWordCoder8K = TCoder<std::uint16_t, 8192>;
using TWordCoder16K = TCoder<std::uint16_t, 16384>;

template <class T, std::uint32_t B>
struct TCoder {
  using D = TLzwDictionary<T, B>;
  std::unique_ptr<D> initial = std::make_unique<D>();
  std::unique_ptr<D> work = std::make_unique<D>();

  explicit TCoder(bool plain) {
    if (plain)
      InitPlainDictionary(*initial, sizeof(T) == 1 ? 255 : 1023);
    else
      InitSeededDictionary(*initial);
  }
  // The code of the symbols; empty when they cannot be coded.
  std::vector<std::uint8_t> Encode(const std::vector<T>& symbols) {
    std::vector<std::uint8_t> out(4 * B + 64, 0);
    const std::uint64_t n = LzwEncodeBlock(*work, *initial, out.data(), out.size(), symbols.data(), symbols.size());
    out.resize(n);
    return out;
  }
  std::int64_t Decode(const std::vector<std::uint8_t>& code, std::vector<T>& out, std::uint64_t wanted) {
    out.assign(B, 0);
    return LzwDecodeBlock(*work, *initial, out.data(), out.size(), code.data(), code.size(), wanted);
  }
  std::uint32_t CodeOf(const std::vector<T>& s) {
    std::uint32_t place = 0;
    EXPECT_TRUE(LzwFindString(*initial, s.data(), static_cast<std::uint32_t>(s.size()), place));
    return initial->CodeAt(initial->m_anOffsets[place]);
  }
};

TEST(LzwBlockCoder, InitialDictionariesAndTheirCodes) {
  TCoder<std::uint8_t, 8192> bytes(false);
  EXPECT_EQ(bytes.initial->m_nCount, 403u);
  EXPECT_EQ(bytes.initial->m_nWidth, 9u);
  EXPECT_EQ(bytes.CodeOf({7, 255}), 14u);
  EXPECT_EQ(bytes.CodeOf({255}), 275u);
  EXPECT_EQ(bytes.CodeOf({0}), 0u);
  TCoder<std::uint16_t, 16384> words(false);
  EXPECT_EQ(words.initial->m_nCount, 1172u);
  EXPECT_EQ(words.initial->m_nWidth, 11u);
  EXPECT_EQ(words.CodeOf({0}), 128u);
  EXPECT_EQ(words.CodeOf({65535}), 0u);
  EXPECT_EQ(words.CodeOf({1023}), 1171u);
  TCoder<std::uint16_t, 8192> plainWords(true);
  EXPECT_EQ(plainWords.initial->m_nCount, 1024u);
  EXPECT_EQ(plainWords.initial->m_nWidth, 11u);
  TCoder<std::uint8_t, 16384> plainBytes(true);
  EXPECT_EQ(plainBytes.initial->m_nWidth, 9u);
}

TEST(LzwBlockCoder, KnownCodeLengths) {
  // 8192 bytes of "no data": 128 codes of 9 bits with the plain dictionary,
  // 54 with the seeded one, whose runs of 255 start long.
  const std::vector<std::uint8_t> fill(8192, 255);
  EXPECT_EQ(TByteCoder8K(true).Encode(fill).size(), 144u);
  EXPECT_EQ(TByteCoder8K(false).Encode(fill).size(), 61u);
  // One element: one code of the first width.
  EXPECT_EQ(TByteCoder8K(true).Encode({5}).size(), 2u);
  EXPECT_EQ(TWordCoder16K(false).Encode({5}).size(), 2u);
}

// Data like a mate table: mostly short mates and no-mates, with runs.
template <class T>
std::vector<T> MateLike(std::size_t n, unsigned seed, int spread) {
  std::mt19937 random(seed);
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned r = random() % 100;
    v[i] = r < 40 ? T{0} : r < 50 ? static_cast<T>(~T{0}) : static_cast<T>(random() % spread);
    if (r < 20 && i > 0) v[i] = v[i - 1];
  }
  return v;
}

template <class T, std::uint32_t B>
void RoundTrips(bool plain) {
  struct TRow {
    const char* what;
    std::vector<T> data;
  };
  const int spread = sizeof(T) == 1 ? 256 : 1024;
  std::vector<T> ramp(B);
  for (std::uint32_t i = 0; i < B; ++i) ramp[i] = static_cast<T>(i % spread);
  std::vector<T> rows[] = {
      MateLike<T>(B, 1, 20),
      MateLike<T>(B, 2, spread),      // fills the dictionary
      MateLike<T>(B / 2 + 3, 3, 40),  // a short last block
      std::vector<T>(B, 7),           // one long run: each code the string just defined
      ramp,
  };
  for (std::vector<T>& data : rows) {
    // The plain 16-bit dictionary has no code for 65535.
    if (plain && sizeof(T) == 2)
      for (T& x : data)
        if (x == static_cast<T>(~T{0})) x = 3;
    TCoder<T, B> coder(plain);
    const std::vector<std::uint8_t> code = coder.Encode(data);
    ASSERT_FALSE(code.empty());
    std::vector<T> out;
    ASSERT_EQ(coder.Decode(code, out, data.size()), static_cast<std::int64_t>(data.size()));
    out.resize(data.size());
    EXPECT_EQ(out, data);
    // A read near the start ends early, with the same elements.
    const std::int64_t some = coder.Decode(code, out, 3);
    ASSERT_GE(some, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], data[i]);
  }
}

TEST(LzwBlockCoder, RoundTripsInEveryConfiguration) {
  for (const bool plain : {true, false}) {
    RoundTrips<std::uint8_t, 8192>(plain);
    RoundTrips<std::uint8_t, 16384>(plain);
    RoundTrips<std::uint16_t, 8192>(plain);
    RoundTrips<std::uint16_t, 16384>(plain);
  }
}

TEST(LzwBlockCoder, FullDictionaryWidensEveryLaterCode) {
  // Random bytes fill the 2048 entries quickly; every later code takes the
  // full width of 12 bits, which a decode must follow to the end.
  TCoder<std::uint8_t, 8192> coder(true);
  std::mt19937 random(9);
  std::vector<std::uint8_t> data(8192);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  const std::vector<std::uint8_t> code = coder.Encode(data);
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(coder.work->m_nCount, 2048u);
  EXPECT_EQ(coder.work->m_nWidth, 12u);
  std::vector<std::uint8_t> out;
  ASSERT_EQ(coder.Decode(code, out, data.size()), 8192);
  EXPECT_EQ(out, data);
}

TEST(LzwBlockCoder, SymbolsWithoutACodeAreRefused) {
  EXPECT_TRUE(TWordCoder8K(true).Encode({1, 1024, 2}).empty());
  EXPECT_TRUE(TWordCoder8K(true).Encode({65535}).empty());
  EXPECT_TRUE(TWordCoder16K(false).Encode({40000}).empty());
  // A capacity too small for the code.
  TCoder<std::uint8_t, 8192> coder(true);
  std::vector<std::uint8_t> out(3, 0);
  const std::vector<std::uint8_t> data = MateLike<std::uint8_t>(100, 4, 200);
  EXPECT_EQ(LzwEncodeBlock(*coder.work, *coder.initial, out.data(), out.size(), data.data(), data.size()), 0u);
}

TEST(LzwBlockCoder, DamagedCodeEndsTheDecode) {
  TCoder<std::uint8_t, 8192> coder(true);
  const std::vector<std::uint8_t> data = MateLike<std::uint8_t>(8192, 5, 30);
  const std::vector<std::uint8_t> code = coder.Encode(data);
  std::vector<std::uint8_t> out;
  // Cut short: the decode cannot reach the end.
  std::vector<std::uint8_t> cut(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(code.size() / 2));
  EXPECT_EQ(coder.Decode(cut, out, data.size()), -1);
  // A first code beyond the dictionary.
  EXPECT_EQ(coder.Decode({0xFF, 0xFF, 0xFF}, out, 1), -1);
  // No bytes at all.
  EXPECT_EQ(coder.Decode({}, out, 1), -1);
  // Flipped bits anywhere never take the decode outside its areas (checked
  // by the sanitizers); the result is -1 or a count within the block.
  std::mt19937 random(6);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<std::uint8_t> bad = code;
    bad[random() % bad.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    const std::int64_t got = coder.Decode(bad, out, data.size());
    EXPECT_TRUE(got == -1 || (got >= 0 && got <= 8192)) << got;
  }
}

}  // namespace
