/*
 * Checks the container form of the LZ4 encoder, which cuts the input into chunks and stores them
 * as separate sub-blocks behind one 32-byte header. Two helpers encode data and walk the result,
 * so that tests can compare the split with worked sizes and then decode it back. Others set the
 * core count before encoding, since it decides the split, or pass in supplied buffers, oversized
 * lengths, hand-built containers and damaged ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "lz4_test_support.h"
#include "platform/processors.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_container_encoder.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"

namespace {

TBytes Container(const TBytes& data, std::uint32_t blocks) {
  std::uint8_t* out = nullptr;
  std::uint64_t length = 0;
  EXPECT_TRUE(LZ4EncodeContainer(data.data(), data.size(), &out, &length, blocks));
  THeapBuffer owned(out);
  return BytesOf(out, length);
}

// Uncompressed size of every sub-block, checking the container's header.
std::vector<std::uint32_t> SubBlockSizes(const TBytes& c) {
  EXPECT_EQ(std::string(c.begin(), c.begin() + 4), "lz4 ");
  // The length at offset 8 counts the sub-blocks only, without the 32 bytes of the container's
  // header.
  EXPECT_EQ(LE32(c.data() + 8) + 32u, c.size());
  EXPECT_EQ(TBytes(c.begin() + 16, c.begin() + 32), TBytes(16, 0));
  std::vector<std::uint32_t> sizes;
  std::size_t at = 32;
  for (std::uint32_t i = 0; i < LE32(c.data() + 12); ++i) {
    EXPECT_EQ(std::string(c.begin() + at, c.begin() + at + 4), "LZ4 ");
    sizes.push_back(LE32(c.data() + at + 4));
    // A sub-block's own length does include its header, so adding it lands on the tag of the next
    // one.
    at += LE32(c.data() + at + 8);
  }
  // The last sub-block must end exactly where the container ends, with no stray bytes behind it.
  EXPECT_EQ(at, c.size());
  return sizes;
}

// The chunk size is the input size divided by the block count, rounded up, then rounded up again
// to a multiple of 16. For 100 bytes in 8 blocks, 12.5 becomes 13 and then 16: six full chunks
// cover 96 bytes, the seventh holds the remaining 4, and the eighth is empty but still written.
TEST(Container, ChunksAreEqualAndAlignedWithTheRestInTheLast) {
  struct {
    std::size_t n;
    std::uint32_t blocks;
    std::vector<std::uint32_t> sizes;
  } const cases[] = {
      {1000, 3, {336, 336, 328}},  // 334 rounded up to 336; shorter last chunk
      {960, 3, {320, 320, 320}},   // an exact multiple: full last chunk
      {100000, 1, {100000}},      {100, 8, {16, 16, 16, 16, 16, 16, 4, 0}},  // the aligned chunks reach the end early
      {0, 4, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " bytes in " << c.blocks);
    const TBytes data = RepetitiveBytes(c.n, static_cast<std::uint32_t>(c.n));
    const TBytes container = Container(data, c.blocks);
    EXPECT_EQ(LE32(container.data() + 4), c.n);
    EXPECT_EQ(SubBlockSizes(container), c.sizes);
    EXPECT_EQ(Decoded(container), data);
  }
}

// Plays a machine with the given number of physical cores.
class ContainerOnMachine : public testing::Test {
 protected:
  // Call this before encoding, which takes its number of sub-blocks from the cached counts. The
  // two counts differ, so a split by the wrong one would show in the number of sub-blocks.
  void PlayCores(unsigned cores) { SetCachedProcessorCounts(cores, 2 * cores); }
  // Without this the played counts would stay in force for tests that run later in the same
  // process.
  void TearDown() override { SetCachedProcessorCounts(0, 0); }
};

TEST_F(ContainerOnMachine, OneSubBlockPerCore) {
  PlayCores(5);
  const TBytes data = RepetitiveBytes(3 << 20, 31);
  std::uint8_t* out = nullptr;
  std::uint64_t length = 0;
  ASSERT_TRUE(LZ4EncodeMultithreaded(data.data(), data.size(), &out, &length));
  THeapBuffer owned(out);
  const TBytes container = BytesOf(out, length);
  // 3145728 / 5 is 629145.6, rounded up to 629146 and then to 629152, a multiple of 16. Four such
  // chunks leave 629120 bytes for the fifth.
  EXPECT_EQ(SubBlockSizes(container), (std::vector<std::uint32_t>{629152, 629152, 629152, 629152, 629120}));
  EXPECT_EQ(Decoded(container), data);
}

TEST_F(ContainerOnMachine, TempRegisterImageSplitsFromTwoMebibytesOnSeveralCores) {
  // The first two rows lie one byte apart, on either side of two mebibytes (2097152). With a
  // single core the image stays one plain block even above that size.
  struct {
    unsigned cores;
    std::size_t n;
    const char* tag;
  } const cases[] = {{4, 2097151, "LZ4 "}, {4, 2097152, "lz4 "}, {1, 2097152, "LZ4 "}, {1, 3000000, "LZ4 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " bytes on " << c.cores << " cores");
    PlayCores(c.cores);
    // Random bytes: the split does not depend on the contents, and they encode fast.
    const TBytes data = RandomBytes(c.n, 33);
    std::uint8_t* out = nullptr;
    std::uint64_t length = 0;
    ASSERT_TRUE(CompressTempRegisterImage(data.data(), data.size(), &out, &length));
    THeapBuffer owned(out);
    EXPECT_EQ(std::string(out, out + 4), c.tag);
    if (c.tag[0] == 'l') {
      EXPECT_EQ(LE32(out + 12), c.cores);
    }
    EXPECT_EQ(Decoded(BytesOf(out, length)), data);
  }
}

// 10000 bytes are far below the splitting size, so the comparison holds whatever the core count of
// the machine running it.
TEST(Container, SmallTempRegisterImageIsExactlyOnePlainBlock) {
  const TBytes small = RepetitiveBytes(10000, 34);
  std::uint8_t *a = nullptr, *b = nullptr;
  std::uint64_t la = 0, lb = 0;
  ASSERT_TRUE(CompressTempRegisterImage(small.data(), small.size(), &a, &la));
  ASSERT_TRUE(LZ4Encode(small.data(), small.size(), &b, &lb));
  THeapBuffer oa(a), ob(b);
  EXPECT_EQ(BytesOf(a, la), BytesOf(b, lb));
}

TEST(Container, SuppliedBufferIsGrownWhenTooSmallAndKeptWhenLargeEnough) {
  const TBytes data = RandomBytes(5000, 32);
  // The length argument works both ways: it brings in the capacity of the supplied buffer and
  // takes back the encoded length. Eight bytes cannot hold even the container's header, so the
  // buffer has to grow.
  std::uint64_t capacity = 8;
  auto* out = static_cast<std::uint8_t*>(std::malloc(capacity));
  ASSERT_TRUE(LZ4EncodeContainer(data.data(), data.size(), &out, &capacity, 2));
  // Random bytes hardly compress and the headers come on top, so the encoded length exceeds the
  // input's 5000 bytes.
  EXPECT_GT(capacity, data.size());
  EXPECT_EQ(Decoded(BytesOf(out, capacity)), data);

  std::uint64_t big = 1 << 16;
  out = static_cast<std::uint8_t*>(std::realloc(out, big));
  std::uint8_t* const before = out;
  ASSERT_TRUE(LZ4EncodeContainer(data.data(), data.size(), &out, &big, 2));
  THeapBuffer owned(out);
  EXPECT_EQ(out, before);
  EXPECT_EQ(Decoded(BytesOf(out, big)), data);
}

TEST(Container, RefusesInputBeyondFourGibibytesAndLeavesTheOutput) {
  const std::uint8_t byte = 0;
  std::uint8_t* out = nullptr;
  std::uint64_t length = 5;
  // The size is one more than a 32-bit length field can hold. Only one byte really exists behind
  // the pointer, so the refusal must come before any data is read.
  EXPECT_FALSE(LZ4EncodeContainer(&byte, 0x100000000ull, &out, &length, 2));
  EXPECT_FALSE(LZ4EncodeMultithreaded(&byte, 0x100000000ull, &out, &length));
  EXPECT_FALSE(CompressTempRegisterImage(&byte, 0x100000000ull, &out, &length));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(length, 5u);
}

TEST(Container, ExtendedContainerTagDecodesAlike) {
  const TBytes data = RepetitiveBytes(9000, 35);
  TBytes container = Container(data, 3);
  container[3] = 'e';
  EXPECT_EQ(Decoded(container), data);
}

TEST(Container, ExtendedSubBlocksDecode) {
  // The system writes plain sub-blocks only, but a reader takes any block.
  const TBytes a = RepetitiveBytes(700, 36), b = RandomBytes(300, 37);
  std::uint8_t *ea = nullptr, *eb = nullptr;
  std::uint64_t la = 0, lb = 0;
  ASSERT_TRUE(LZ4eEncode(a.data(), a.size(), &ea, &la));
  ASSERT_TRUE(LZ4Encode(b.data(), b.size(), &eb, &lb));
  THeapBuffer oa(ea), ob(eb);
  TBytes container(32, 0);
  std::memcpy(container.data(), "lz4 ", 4);
  // The header must agree with the blocks that follow: 700 + 300 bytes uncompressed, a body of
  // both encoded lengths, and two sub-blocks.
  PutLE32(container, 4, 1000);
  PutLE32(container, 8, static_cast<std::uint32_t>(la + lb));
  PutLE32(container, 12, 2);
  container.insert(container.end(), ea, ea + la);
  container.insert(container.end(), eb, eb + lb);
  TBytes expected = a;
  expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(Decoded(container), expected);
}

struct TContainerDamage {
  const char* name;
  void (*damage)(TBytes&);
};

// Each entry spoils one property of a sound container of three sub-blocks. Offsets 4, 8 and 12 are
// the container's total, body length and sub-block count; 32 + 8 is the length field of the first
// sub-block.
const TContainerDamage kContainerDamage[] = {
    {"total one more", [](TBytes& c) { PutLE32(c, 4, LE32(c.data() + 4) + 1); }},
    {"total one less", [](TBytes& c) { PutLE32(c, 4, LE32(c.data() + 4) - 1); }},
    {"one sub-block fewer", [](TBytes& c) { PutLE32(c, 12, 2); }},
    {"one sub-block more", [](TBytes& c) { PutLE32(c, 12, 4); }},
    {"body longer than the data", [](TBytes& c) { PutLE32(c, 8, LE32(c.data() + 8) + 1); }},
    {"sub-block longer than the body", [](TBytes& c) { PutLE32(c, 32 + 8, LE32(c.data() + 32 + 8) + 100000); }},
    {"sub-block shorter than a header", [](TBytes& c) { PutLE32(c, 32 + 8, 15); }},
    {"sub-block tag", [](TBytes& c) { c[32] = 'X'; }},
    {"container nested as a sub-block", [](TBytes& c) { std::memcpy(c.data() + 32, "lz4 ", 4); }},
    {"truncated", [](TBytes& c) { c.erase(c.end() - 3, c.end()); }},
    {"header only", [](TBytes& c) { c.resize(31); }},
    {"huge total", [](TBytes& c) { PutLE32(c, 4, 0xFFFFFFF0u); }},
};

TEST(Container, DamagedContainersFailAndClearTheOutput) {
  const TBytes data = RepetitiveBytes(6000, 38);
  const TBytes good = Container(data, 3);
  for (const TContainerDamage& d : kContainerDamage) {
    SCOPED_TRACE(d.name);
    TBytes c = good;
    d.damage(c);
    // Failure must look the same to the caller whether the decoder allocated the output itself or
    // was handed a buffer: a null pointer and a zero size.
    for (const bool supplied : {false, true}) {
      std::uint64_t size = supplied ? 100 : 0;
      std::uint8_t* out = supplied ? static_cast<std::uint8_t*>(std::malloc(size)) : nullptr;
      try {
        LZ4Decode(c.data(), c.size(), &out, &size);
        ADD_FAILURE() << "decoded a damaged container";
      } catch (const TCodecError& e) {
        EXPECT_STREQ(e.what(), "An error occurred during LZ4 decompression.");
      }
      EXPECT_EQ(out, nullptr);  // released by the decoder, supplied or not
      EXPECT_EQ(size, 0u);
      // Does nothing after a correct failure, since the pointer is null by then.
      std::free(out);
    }
  }
}

}  // namespace
