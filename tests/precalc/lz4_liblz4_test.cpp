// Agreement with the reference LZ4 library: its blocks decode with our
// decoder, and our plain blocks decode with its safe decoder.
#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4hc.h>

#include <string>

#include "lz4_test_support.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"

namespace {

struct TInput {
  std::string name;
  TBytes data;
};

std::vector<TInput> Inputs() {
  std::vector<TInput> v{{"empty", {}}, {"one byte", {42}}, {"five bytes", {1, 2, 3, 4, 5}}};
  for (const std::size_t n : {13, 100, 4096, 65536, 70001, 1 << 20}) {
    v.push_back({"random " + std::to_string(n), RandomBytes(n, static_cast<std::uint32_t>(n))});
    v.push_back({"text " + std::to_string(n), RepetitiveBytes(n, static_cast<std::uint32_t>(n) + 1)});
    v.push_back({"zeros " + std::to_string(n), TBytes(n, 0)});
    // With a few random bytes last, the blocks end as the standard format wants.
    TBytes tail = RandomBytes(16, 99);
    TBytes text = RepetitiveBytes(n, static_cast<std::uint32_t>(n) + 2), zeros(n, 0);
    text.insert(text.end(), tail.begin(), tail.end());
    zeros.insert(zeros.end(), tail.begin(), tail.end());
    v.push_back({"text and tail " + std::to_string(n), text});
    v.push_back({"zeros and tail " + std::to_string(n), zeros});
  }
  TBytes periodic(200000);
  for (std::size_t i = 0; i < periodic.size(); ++i) periodic[i] = static_cast<std::uint8_t>((i * 7) % 11);
  v.push_back({"period 11", periodic});
  return v;
}

// A raw LZ4 block behind our plain header.
TBytes Wrap(const TBytes& data, const char* raw, int rawLength) {
  return MakeBlock("LZ4 ", static_cast<std::uint32_t>(data.size()),
                   BytesOf(reinterpret_cast<const std::uint8_t*>(raw), static_cast<std::uint64_t>(rawLength)));
}

TEST(Liblz4, ItsBlocksDecodeWithOurDecoder) {
  for (const TInput& in : Inputs()) {
    SCOPED_TRACE(in.name);
    const int n = static_cast<int>(in.data.size());
    std::vector<char> raw(static_cast<std::size_t>(LZ4_compressBound(n)) + 1);
    // The library wants a real pointer even for no input.
    static const char nothing = 0;
    const char* src = n == 0 ? &nothing : reinterpret_cast<const char*>(in.data.data());

    const int fast = LZ4_compress_default(src, raw.data(), n, static_cast<int>(raw.size()));
    ASSERT_GT(fast, 0);
    EXPECT_EQ(Decoded(Wrap(in.data, raw.data(), fast)), in.data);

    const int high = LZ4_compress_HC(src, raw.data(), n, static_cast<int>(raw.size()), LZ4HC_CLEVEL_MAX);
    ASSERT_GT(high, 0);
    EXPECT_EQ(Decoded(Wrap(in.data, raw.data(), high)), in.data);
  }
}

// The standard format also wants the last 5 bytes to be literals and the
// last match to start at least 12 bytes before the end; our blocks may let a
// match run to the last byte. Only blocks that keep those rules are standard.
bool KeepsStandardEndRules(const std::uint8_t* block, std::uint64_t length, std::uint64_t size) {
  std::uint64_t at = 0;
  for (const TSequence& s : ParseBlock(block, length)) {
    at += s.literals;
    if (s.match != 0 && (at + 12 > size || at + s.match + 5 > size)) return false;
    at += s.match;
  }
  return true;
}

TEST(Liblz4, OurPlainBlocksDecodeWithItsSafeDecoder) {
  int standard = 0;
  for (const TInput& in : Inputs()) {
    SCOPED_TRACE(in.name);
    std::uint8_t* out = nullptr;
    std::uint64_t length = 0;
    ASSERT_TRUE(LZ4Encode(in.data.data(), in.data.size(), &out, &length));
    THeapBuffer owned(out);
    EXPECT_EQ(Decoded(BytesOf(out, length)), in.data);

    std::vector<char> back(in.data.size() + 1);
    const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(out) + 16, back.data(),
                                      static_cast<int>(length - 16), static_cast<int>(in.data.size()));
    if (!KeepsStandardEndRules(out, length, in.data.size())) continue;
    ++standard;
    ASSERT_EQ(n, static_cast<int>(in.data.size()));
    EXPECT_EQ(TBytes(back.begin(), back.begin() + n), in.data);
  }
  // At least the random inputs and those with a random tail.
  EXPECT_GE(standard, 21);
}

}  // namespace
