/*
 * Runs three encoders over shared cases and checks their blocks in three ways: exact bytes for
 * small inputs, stream rules through ParseBlock, and a round trip through LZ4Decode. EncodeToBytes
 * and DecodeToBytes start from null pointers, so the codec allocates. The TEST_P cases run once
 * for each TForm; the TEST cases pick their own form and look at match choice, window limits and
 * buffer sizes.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "lz4_test_support.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"

namespace {

// Bucket carries the same LZ4e tag as Extended and is expected to write the same bytes; it differs
// in the size of the buffer it hands back.
enum class TForm { Plain, Extended, Bucket };

const char* TagOf(TForm form) { return form == TForm::Plain ? "LZ4 " : "LZ4e"; }

bool Encode(TForm form, const std::uint8_t* data, std::uint64_t n, std::uint8_t** out, std::uint64_t* length) {
  switch (form) {
    case TForm::Plain:
      return LZ4Encode(data, n, out, length);
    case TForm::Extended:
      return LZ4eEncode(data, n, out, length);
    case TForm::Bucket:
      return LZ4eEncodeBucket(data, n, out, length);
  }
  return false;
}

TBytes EncodeToBytes(TForm form, const TBytes& data) {
  std::uint8_t* out = nullptr;
  std::uint64_t length = 0;
  EXPECT_TRUE(Encode(form, data.data(), data.size(), &out, &length));
  THeapBuffer owned(out);
  return BytesOf(out, length);
}

TBytes DecodeToBytes(const TBytes& block) {
  std::uint8_t* out = nullptr;
  std::uint64_t size = 0;
  EXPECT_TRUE(LZ4Decode(block.data(), block.size(), &out, &size));
  THeapBuffer owned(out);
  return BytesOf(out, size);
}

// The promises every written stream keeps, which the decoder relies on.
void ExpectWellFormed(TForm form, const TBytes& data, const TBytes& block) {
  ASSERT_GE(block.size(), 17u);
  EXPECT_EQ(std::string(block.begin(), block.begin() + 4), TagOf(form));
  EXPECT_EQ(LE32(block.data() + 4), data.size());
  EXPECT_EQ(LE32(block.data() + 8), block.size());
  EXPECT_EQ(LE32(block.data() + 12), 0u);
  const auto sequences = ParseBlock(block.data(), block.size());
  ASSERT_FALSE(sequences.empty());
  EXPECT_EQ(sequences.back().match, 0u);
  std::uint64_t covered = 0;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    const TSequence& s = sequences[i];
    covered += s.literals + s.match;
    if (i + 1 == sequences.size()) break;
    ASSERT_GE(s.match, 4u);
    ASSERT_GE(s.offset, 4u);
    // covered already includes this match, so covered - s.match is the output length where the
    // copy starts; a larger offset would read before the output.
    ASSERT_LE(s.offset, covered - s.match);
    // Below 16 a match may not overlap its own output: at offset 8, 8 bytes is the longest. From
    // 16 up it may, as with 84 bytes at offset 16.
    if (s.offset < 16) {
      ASSERT_LE(s.match, s.offset);
    }
    if (form == TForm::Plain) {
      ASSERT_LE(s.offset, 65535u);
    }
    // The flag for a three-byte offset sits in the count byte, which exists only when the match
    // nibble is 15, that is from 4 + 15 = 19 bytes.
    if (s.offset >= 65536) {
      ASSERT_GE(s.match, 19u);
    }
  }
  EXPECT_EQ(covered, data.size());
}

class EncoderForm : public testing::TestWithParam<TForm> {};

TEST_P(EncoderForm, EmptyInputIsAHeaderAndAnEmptyRun) {
  const TBytes block = EncodeToBytes(GetParam(), {});
  TBytes expected(17, 0);
  std::memcpy(expected.data(), TagOf(GetParam()), 4);
  expected[8] = 17;
  EXPECT_EQ(block, expected);
  EXPECT_TRUE(DecodeToBytes(block).empty());
}

TEST_P(EncoderForm, OneToThreeBytesAreOneLiteralRun) {
  for (std::size_t n = 1; n <= 3; ++n) {
    const TBytes data(n, 'q');
    const TBytes block = EncodeToBytes(GetParam(), data);
    ASSERT_EQ(block.size(), 17 + n);
    EXPECT_EQ(block[16], n << 4);
    EXPECT_EQ(DecodeToBytes(block), data);
  }
}

// The run becomes 4 literals, 4 bytes from 4 back, 8 from 8 back and 84 from 16 back, 100 in all.
// The last match is 4 + 15 + 65, and the 65 stands after the offset in the plain form but before
// it in the extended ones. Header and 15 sequence bytes make 31.
TEST_P(EncoderForm, HundredEqualBytesGiveThreeMatchesOfGrowingDistance) {
  const TBytes data(100, 'x');
  const TBytes block = EncodeToBytes(GetParam(), data);
  TBytes expected(16, 0);
  std::memcpy(expected.data(), TagOf(GetParam()), 4);
  expected[4] = 100;
  expected[8] = 31;
  const TBytes seqs = GetParam() == TForm::Plain
                          ? TBytes{0x40, 'x', 'x', 'x', 'x', 0x04, 0x00, 0x04, 0x08, 0x00, 0x0F, 0x10, 0x00, 65, 0x00}
                          : TBytes{0x40, 'x', 'x', 'x', 'x', 0x04, 0x00, 0x04, 0x08, 0x00, 0x0F, 65, 0x10, 0x00, 0x00};
  expected.insert(expected.end(), seqs.begin(), seqs.end());
  EXPECT_EQ(block, expected);
  EXPECT_EQ(DecodeToBytes(block), data);
}

TEST_P(EncoderForm, RoundTripsAndKeepsTheStreamPromises) {
  const std::pair<const char*, TBytes> inputs[] = {
      {"random 1000", RandomBytes(1000, 1)},
      {"random 70000", RandomBytes(70000, 2)},
      {"text 200000", RepetitiveBytes(200000, 3)},
      {"zeros 300000", TBytes(300000, 0)},
      {"period 3",
       [] {
         TBytes v(5000);
         // Offset 3 is below the minimum of 4, so matches here have to use a larger multiple of 3,
         // such as 6.
         for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i % 3);
         return v;
       }()},
  };
  for (const auto& [name, data] : inputs) {
    SCOPED_TRACE(name);
    const TBytes block = EncodeToBytes(GetParam(), data);
    ExpectWellFormed(GetParam(), data, block);
    EXPECT_EQ(DecodeToBytes(block), data);
  }
}

TEST_P(EncoderForm, ShortInputsWithoutMatchesFitTheirBuffer) {
  // Below about 40 bytes, n * 105 / 100 + 16 is smaller than the block.
  for (std::size_t n = 0; n <= 64; ++n) {
    const TBytes data = RandomBytes(n, 100 + static_cast<std::uint32_t>(n));
    const TBytes block = EncodeToBytes(GetParam(), data);
    EXPECT_EQ(DecodeToBytes(block), data) << n;
  }
}

TEST_P(EncoderForm, GrowsASuppliedBufferBelowTheWorkingCapacity) {
  const TBytes data = RandomBytes(30, 7);
  // 30 * 105 / 100 + 16 = 47, while header, token, one extension byte and 30 literals need 48.
  std::uint64_t capacity = data.size() * 105 / 100 + 16;  // one byte short of the block
  auto* out = static_cast<std::uint8_t*>(std::malloc(capacity));
  ASSERT_TRUE(Encode(GetParam(), data.data(), data.size(), &out, &capacity));
  THeapBuffer owned(out);
  EXPECT_EQ(capacity, 16u + 1 + 30 + 1);
  EXPECT_EQ(DecodeToBytes(BytesOf(out, capacity)), data);
}

TEST_P(EncoderForm, RefusesInputBeyondFourGibibytesWithoutOutput) {
  const std::uint8_t byte = 0;
  std::uint8_t* out = nullptr;
  std::uint64_t length = 123;
  // 2^32 is the first size that does not fit the 32-bit header field. Only one byte lies behind
  // the pointer, so the refusal has to come before the input is read.
  EXPECT_FALSE(Encode(GetParam(), &byte, 0x100000000ull, &out, &length));
  EXPECT_EQ(out, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Codec, EncoderForm, testing::Values(TForm::Plain, TForm::Extended, TForm::Bucket), [](const auto& info) {
      return std::string(info.param == TForm::Plain ? "Plain" : info.param == TForm::Extended ? "Extended" : "Bucket");
    });

// R, then noise, then R again at the given distance.
TBytes RepeatAtDistance(std::size_t repeat, std::size_t distance, std::uint32_t seed) {
  // The source starts at position 0 and the copy ends the data, so the match cannot grow at either
  // end. repeat must not exceed distance, or the copy would overwrite its own source.
  TBytes data = RandomBytes(distance + repeat, seed);
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(repeat),
            data.begin() + static_cast<std::ptrdiff_t>(distance));
  return data;
}

bool HasMatchAt(const TBytes& block, std::uint64_t offset, std::uint64_t length) {
  for (const TSequence& s : ParseBlock(block.data(), block.size()))
    if (s.offset == offset && s.match == length) return true;
  return false;
}

TEST(Encoder, PlainWindowEndsBefore64KiB) {
  // 65535 is the largest offset two bytes can hold; one byte further back, the same 24 bytes must
  // not appear as a match.
  const TBytes inside = RepeatAtDistance(24, 65535, 11);
  const TBytes outside = RepeatAtDistance(24, 65536, 11);
  EXPECT_TRUE(HasMatchAt(EncodeToBytes(TForm::Plain, inside), 65535, 24));
  const TBytes block = EncodeToBytes(TForm::Plain, outside);
  EXPECT_FALSE(HasMatchAt(block, 65536, 24));
  EXPECT_EQ(DecodeToBytes(block), outside);
}

TEST(Encoder, ExtendedTakesAFarRepeatOnlyFrom19Bytes) {
  for (const std::size_t distance : {std::size_t{65536}, std::size_t{1} << 20}) {
    const TBytes longRepeat = RepeatAtDistance(19, distance, 12);
    const TBytes block = EncodeToBytes(TForm::Extended, longRepeat);
    EXPECT_TRUE(HasMatchAt(block, distance, 19)) << distance;
    EXPECT_EQ(DecodeToBytes(block), longRepeat);

    const TBytes shortRepeat = RepeatAtDistance(18, distance, 13);
    const TBytes shortBlock = EncodeToBytes(TForm::Extended, shortRepeat);
    for (const TSequence& s : ParseBlock(shortBlock.data(), shortBlock.size())) EXPECT_LT(s.offset, 65536u);
    EXPECT_EQ(DecodeToBytes(shortBlock), shortRepeat);
  }
}

TEST(Encoder, AmongEqualLengthsTheNearestCandidateWins) {
  // P1 R1 P1 R2 P2: at the last P both earlier copies match exactly 8 bytes.
  const TBytes p{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  const TBytes r1 = RandomBytes(30, 5), r2 = RandomBytes(30, 6);
  TBytes data;
  for (const TBytes* part : {&p, &r1, &p, &r2, &p}) {
    data.insert(data.end(), part->begin(), part->end());
    // Compares addresses, so only P gets a digit. The sizes here are 8, 47 and 86, which gives
    // '1', '1', '2'. The second P, at 39, thus matches 9 bytes; the third, at 78, matches 8 at
    // both 39 and 78 back, and the nearer is expected.
    if (part == &p) data.push_back(data.size() < 70 ? '1' : '2');
  }
  const TBytes block = EncodeToBytes(TForm::Plain, data);
  EXPECT_TRUE(HasMatchAt(block, 39, 9));
  EXPECT_TRUE(HasMatchAt(block, 39, 8));
  EXPECT_FALSE(HasMatchAt(block, 78, 8));
  EXPECT_EQ(DecodeToBytes(block), data);
}

TEST(Encoder, BucketFormKeepsItsWorkingCapacityTheOthersShrink) {
  const TBytes data(1 << 16, 'z');
  std::uint8_t* bucket = nullptr;
  std::uint8_t* shrunk = nullptr;
  std::uint64_t bucketLength = 0, shrunkLength = 0;
  ASSERT_TRUE(LZ4eEncodeBucket(data.data(), data.size(), &bucket, &bucketLength));
  ASSERT_TRUE(LZ4eEncode(data.data(), data.size(), &shrunk, &shrunkLength));
  THeapBuffer a(bucket), b(shrunk);
  EXPECT_EQ(BytesOf(bucket, bucketLength), BytesOf(shrunk, shrunkLength));
  EXPECT_GE(malloc_usable_size(bucket), LZ4WorkingCapacity(data.size()));
  EXPECT_LT(malloc_usable_size(shrunk), 1024u);
}

TEST(Encoder, WorkingCapacityFollowsTheFormulaForLargeInputs) {
  EXPECT_EQ(LZ4WorkingCapacity(1000000), 1000000u * 105 / 100 + 16);
  // 39 and 40 sit on either side of a limit: 39 * 105 / 100 + 16 = 56 misses the 57 needed, while
  // 40 gives exactly 58. For 0xFFFFFFFF the product needs more than 32 bits.
  for (std::uint64_t n : {0ull, 1ull, 39ull, 40ull, 1000ull, 0xFFFFFFFFull})
    EXPECT_GE(LZ4WorkingCapacity(n), 16 + 2 + n + n / 255) << n;
}

}  // namespace
