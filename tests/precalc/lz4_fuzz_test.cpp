// Seeded mutations of valid blocks and containers, and random bytes behind
// valid tags: the decoder must decode them or raise TCodecError, and never
// touch memory outside its buffers (this suite also runs under ASan).
#include <gtest/gtest.h>

#include <string>

#include "lz4_test_support.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_container_encoder.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"

namespace {

constexpr int kRounds = 4000;

using TEncoder = bool (*)(const std::uint8_t*, std::uint64_t, std::uint8_t**, std::uint64_t*);

bool ThreeBlockContainer(const std::uint8_t* source, std::uint64_t n, std::uint8_t** out, std::uint64_t* length) {
  return LZ4EncodeContainer(source, n, out, length, 3);
}

std::vector<TBytes> Corpus() {
  std::vector<TBytes> corpus;
  const TBytes inputs[] = {TBytes{},         RandomBytes(40, 1),   RepetitiveBytes(700, 2),
                           TBytes(500, 'a'), RandomBytes(1500, 3), RepetitiveBytes(2500, 4)};
  for (const TBytes& data : inputs) {
    for (const TEncoder encode : {&LZ4Encode, &LZ4eEncode, &ThreeBlockContainer}) {
      std::uint8_t* out = nullptr;
      std::uint64_t length = 0;
      EXPECT_TRUE(encode(data.data(), data.size(), &out, &length));
      THeapBuffer owned(out);
      corpus.push_back(BytesOf(out, length));
    }
  }
  return corpus;
}

TBytes Mutate(const TBytes& seed, std::mt19937& rng) {
  TBytes v = seed;
  auto pick = [&rng](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  switch (rng() % 6) {
    case 0:  // flip a few bytes anywhere
      for (int k = 1 + static_cast<int>(rng() % 8); k > 0 && !v.empty(); --k) v[pick(v.size())] ^= 1u << (rng() % 8);
      break;
    case 1:  // cut off
      v.resize(pick(v.size() + 1));
      break;
    case 2: {  // trailing garbage
      const TBytes tail = RandomBytes(1 + pick(64), static_cast<std::uint32_t>(rng()));
      v.insert(v.end(), tail.begin(), tail.end());
      break;
    }
    case 3: {  // a header field of the block, the container or its first sub-block
      static const std::size_t fields[] = {4, 8, 12, 36, 40, 44};
      const std::size_t at = fields[pick(6)];
      static const std::uint32_t extremes[] = {0, 1, 15, 16, 17, 255, 65535, 0x7FFFFFFF, 0xFFFFFFFF};
      if (v.size() >= at + 4) PutLE32(v, at, rng() % 2 ? extremes[pick(9)] : LE32(v.data() + at) + (rng() % 5) - 2);
      break;
    }
    case 4: {  // a stretch of the sequences repeated
      if (v.size() < 20) break;
      const std::size_t from = 16 + pick(v.size() - 16), len = pick(std::min<std::size_t>(64, v.size() - from) + 1);
      v.insert(v.begin() + static_cast<std::ptrdiff_t>(pick(v.size())), v.begin() + static_cast<std::ptrdiff_t>(from),
               v.begin() + static_cast<std::ptrdiff_t>(from + len));
      break;
    }
    default: {  // random bytes behind a valid tag and plausible sizes
      static const char* const tags[] = {"LZ4 ", "LZ4e", "LZ42", "lz4 ", "lz4e"};
      const std::string tag = tags[pick(5)];
      v = RandomBytes(32 + pick(600), static_cast<std::uint32_t>(rng()));
      std::memcpy(v.data(), tag.data(), 4);
      PutLE32(v, 4, static_cast<std::uint32_t>(pick(2000)));
      PutLE32(v, 12, tag == "LZ42" ? static_cast<std::uint32_t>(pick(2000)) : static_cast<std::uint32_t>(pick(4)));
      if (tag[0] == 'l') PutLE32(v, 8, static_cast<std::uint32_t>(v.size() - 32));
      break;
    }
  }
  return v;
}

// Decodes with a new buffer and with a supplied one of random capacity.
void DecodeBothWays(const TBytes& input, std::mt19937& rng, int& decoded, int& refused) {
  for (const bool supplied : {false, true}) {
    std::uint64_t size = supplied ? rng() % 4096 : 0;
    std::uint8_t* out = supplied ? static_cast<std::uint8_t*>(std::malloc(size + 1)) : nullptr;
    try {
      if (LZ4Decode(input.data(), input.size(), &out, &size)) {
        ASSERT_NE(out, nullptr);
        ++decoded;
      }
    } catch (const TCodecError& e) {
      ASSERT_STREQ(e.what(), "An error occurred during LZ4 decompression.");
      if (!supplied) {
        ASSERT_EQ(out, nullptr);
      }
      ++refused;
    }
    std::free(out);
  }
}

TEST(DecoderFuzz, MutatedBlocksAndContainersDecodeOrRaise) {
  const std::vector<TBytes> corpus = Corpus();
  std::mt19937 rng(20240611);
  int decoded = 0, refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    const TBytes input = Mutate(corpus[rng() % corpus.size()], rng);
    DecodeBothWays(input, rng, decoded, refused);
    if (HasFatalFailure()) FAIL() << "round " << round;
  }
  // Both outcomes occur, or the mutations are not reaching the checks.
  EXPECT_GT(decoded, 100);
  EXPECT_GT(refused, 1000);
}

TEST(DecoderFuzz, EveryPrefixOfAValidInputDecodesOrRaises) {
  std::mt19937 rng(7);
  int decoded = 0, refused = 0;
  for (const TBytes& valid : Corpus()) {
    for (std::size_t n = 0; n <= valid.size() && n < 400; ++n)
      DecodeBothWays(TBytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n)), rng, decoded, refused);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
