/*
 * Runs LZ4Decode over blocks whose correct output, or whose fault, is known beforehand. Good
 * blocks come from Encoded or are put together byte by byte with MakeBlock, which sets a tag and a
 * declared size before raw sequences. Some tests then overwrite header fields in place: the size
 * sits at offset 4 and the sequences start at 16. Damaged blocks go through ExpectDamaged, which
 * demands one error text and a null output pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "lz4_test_support.h"
#include "precalc/codec_error.h"
#include "precalc/lz4_decoder.h"
#include "precalc/lz4_encoder.h"

namespace {

TBytes Encoded(const TBytes& data, bool extended) {
  std::uint8_t* out = nullptr;
  std::uint64_t length = 0;
  // EXPECT, since an ASSERT macro returns without a value and so cannot stand in a function that
  // returns TBytes.
  EXPECT_TRUE(extended ? LZ4eEncode(data.data(), data.size(), &out, &length)
                       : LZ4Encode(data.data(), data.size(), &out, &length));
  THeapBuffer owned(out);
  return BytesOf(out, length);
}

// Expects the program's decompression error, and no buffer left behind.
void ExpectDamaged(const TBytes& block) {
  std::uint8_t* out = nullptr;
  std::uint64_t size = 0;
  try {
    LZ4Decode(block.data(), block.size(), &out, &size);
    ADD_FAILURE() << "decoded damaged input";
  } catch (const TCodecError& e) {
    EXPECT_STREQ(e.what(), "An error occurred during LZ4 decompression.");
  }
  EXPECT_EQ(out, nullptr);
  std::free(out);
}

// Token 0x2F is 2 literals and match nibble 15, so 4 + 15 + extension 1 = 20 bytes; the next match
// is 19 + 21 = 40. Both are longer than their offsets, so the copy must read bytes it has just
// written. 2 + 20 + 40 gives the declared 62.
TEST(Decoder, OverlappingMatchesRepeatTheirSource) {
  // "ab", then 20 bytes from 2 back, then 40 bytes from 1 back.
  const TBytes seq{0x2F, 'a', 'b', 0x02, 0x00, 0x01, 0x0F, 0x01, 0x00, 21, 0x00};
  TBytes expected{'a', 'b'};
  for (int i = 0; i < 20; ++i) expected.push_back(i % 2 ? 'b' : 'a');
  expected.insert(expected.end(), 40, 'b');
  EXPECT_EQ(Decoded(MakeBlock("LZ4 ", 62, seq)), expected);
}

TEST(Decoder, ExtendedThreeByteOffsetReachesFar) {
  // 70000 literals, then 19 bytes from 70000 back.
  const TBytes data = RandomBytes(70000, 21);
  TBytes seq{0xFF};
  std::uint64_t rest = data.size() - 15;
  // The 69985 left after the token's 15 make 274 bytes of 255 and a last 115. A byte below 255
  // ends the count, so it is pushed even when it is 0.
  for (; rest >= 255; rest -= 255) seq.push_back(255);
  seq.push_back(static_cast<std::uint8_t>(rest));
  seq.insert(seq.end(), data.begin(), data.end());
  seq.insert(seq.end(), {0x80, 0x70, 0x11, 0x01, 0x00});  // count7 0, wide; 0x011170 = 70000
  TBytes expected = data;
  expected.insert(expected.end(), data.begin(), data.begin() + 19);
  EXPECT_EQ(Decoded(MakeBlock("LZ4e", 70019, seq)), expected);
  // Under the plain tag the same bytes are a 36-byte match at 0x7080 that overruns the size.
  ExpectDamaged(MakeBlock("LZ4 ", 70019, seq));
}

TEST(Decoder, TagDigitTwoTakesTheSizeAtOffset12) {
  const TBytes data = RepetitiveBytes(5000, 22);
  TBytes block = Encoded(data, false);
  block[3] = '2';
  PutLE32(block, 4, 77);  // ignored in this form
  // The encoder leaves 0 here, so without this the block would declare no output.
  PutLE32(block, 12, static_cast<std::uint32_t>(data.size()));
  EXPECT_EQ(Decoded(block), data);
}

TEST(Decoder, AnyFourthTagByteButEIsPlain) {
  const TBytes data = RepetitiveBytes(3000, 23);
  TBytes block = Encoded(data, false);
  block[3] = 'x';
  EXPECT_EQ(Decoded(block), data);
}

TEST(Decoder, SuppliedBufferIsUsedInPlace) {
  const TBytes data = RepetitiveBytes(4000, 24);
  const TBytes block = Encoded(data, true);
  TBytes arena(data.size() + 200, 0xCC);
  // The pointer lies inside the vector's storage, so the decoder may neither free nor reallocate
  // it; the 0xCC bytes on both sides show a stray write.
  std::uint8_t* into = arena.data() + 100;
  std::uint64_t capacity = data.size();
  ASSERT_TRUE(LZ4Decode(block.data(), block.size(), &into, &capacity));
  EXPECT_EQ(into, arena.data() + 100);
  EXPECT_EQ(capacity, data.size());
  EXPECT_EQ(TBytes(into, into + data.size()), data);
  EXPECT_EQ(arena[99], 0xCC);
  EXPECT_EQ(arena[100 + data.size()], 0xCC);

  // One byte too little room is refused before anything is written.
  TBytes small(data.size() - 1 + 1, 0xCC);
  // small has room for the whole output although the capacity claims one byte less, so its last
  // byte shows a write past the limit without leaving the vector.
  std::uint8_t* tight = small.data();
  std::uint64_t tightCapacity = data.size() - 1;
  EXPECT_THROW(LZ4Decode(block.data(), block.size(), &tight, &tightCapacity), TCodecError);
  EXPECT_EQ(small.back(), 0xCC);
}

struct TDamageCase {
  const char* name;
  TBytes block;
};

std::vector<TDamageCase> DamageCases() {
  const TBytes good = Encoded(RepetitiveBytes(2000, 25), false);
  TBytes truncated = good;
  truncated.resize(good.size() - 5);
  TBytes wrongSize = good;
  PutLE32(wrongSize, 4, 2001);
  TBytes shortSize = good;
  PutLE32(shortSize, 4, 1999);
  // Token 0x41 gives 4 literals and a 5-byte match, 9 against a declared 8. An offset of 5 after 4
  // literals points before the output, and the extended offset 0x010004 is 65540 with only 4 bytes
  // written.
  return {
      {"wrong tag", MakeBlock("LZ5 ", 0, {0x00})},
      {"lower-case single block tag", MakeBlock("Lz4 ", 0, {0x00})},
      {"shorter than a header", TBytes{'L', 'Z', '4', ' ', 0, 0, 0, 0}},
      {"three bytes", TBytes{'L', 'Z', '4'}},
      {"literal run past the end", MakeBlock("LZ4 ", 5, {0x50, 'a', 'b'})},
      {"literal extension past the end", MakeBlock("LZ4 ", 300, {0xF0, 0xFF, 0xFF})},
      {"literals beyond the declared size", MakeBlock("LZ4 ", 2, {0x30, 'a', 'b', 'c'})},
      {"offset zero", MakeBlock("LZ4 ", 8, {0x40, 'a', 'b', 'c', 'd', 0x00, 0x00})},
      {"offset before the output", MakeBlock("LZ4 ", 8, {0x40, 'a', 'b', 'c', 'd', 0x05, 0x00})},
      {"offset cut off", MakeBlock("LZ4 ", 8, {0x40, 'a', 'b', 'c', 'd', 0x04})},
      {"match beyond the declared size", MakeBlock("LZ4 ", 8, {0x41, 'a', 'b', 'c', 'd', 0x04, 0x00})},
      {"match extension cut off", MakeBlock("LZ4 ", 100, {0x4F, 'a', 'b', 'c', 'd', 0x04, 0x00, 0xFF})},
      {"extended length extension cut off", MakeBlock("LZ4e", 200, {0x4F, 'a', 'b', 'c', 'd', 0x7F, 0xFF})},
      {"three-byte offset cut off", MakeBlock("LZ4e", 100, {0x4F, 'a', 'b', 'c', 'd', 0x80, 0x04, 0x00})},
      {"extended offset beyond the output", MakeBlock("LZ4e", 23, {0x4F, 'a', 'b', 'c', 'd', 0x80, 0x04, 0, 1})},
      {"fewer bytes than declared", MakeBlock("LZ4 ", 5, {0x40, 'a', 'b', 'c', 'd'})},
      {"no sequences for a declared size", MakeBlock("LZ4 ", 1, {})},
      {"declared size beyond any expansion", MakeBlock("LZ4 ", 256, {0x00})},
      {"truncated block", truncated},
      {"header size one more", wrongSize},
      {"header size one less", shortSize},
  };
}

TEST(Decoder, DamagedBlocksRaiseTheDecompressionError) {
  for (const TDamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    ExpectDamaged(c.block);
  }
}

TEST(Decoder, DamagedBlockLeavesASuppliedBufferWithTheCaller) {
  TBytes arena(64, 0);
  std::uint8_t* into = arena.data();
  std::uint64_t capacity = arena.size();
  // 23 is the 16-byte header plus 7 sequence bytes; the temporary block lives until the call has
  // ended.
  EXPECT_THROW(LZ4Decode(MakeBlock("LZ4 ", 8, {0x40, 'a', 'b', 'c', 'd', 0x05, 0x00}).data(), 23, &into, &capacity),
               TCodecError);
  EXPECT_EQ(into, arena.data());
}

TEST(Decoder, EmptyBlockWithoutSequencesIsEmpty) {
  std::uint8_t* out = nullptr;
  // Starts at 9, so the 0 expected below must have been written by the decoder.
  std::uint64_t size = 9;
  const TBytes block = MakeBlock("LZ4 ", 0, {});
  ASSERT_TRUE(LZ4Decode(block.data(), block.size(), &out, &size));
  THeapBuffer owned(out);
  EXPECT_NE(out, nullptr);
  EXPECT_EQ(size, 0u);
}

}  // namespace
